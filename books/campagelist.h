// The page classes of the plan-review book: one line per page kind code, CAM_PAGE(code, class).
// A code that shares its class repeats the class (26, 28 and 29 all open TCAM26Frame).
// The page's source defines its factory with CAM_PAGE_CLASS(class) (books/campageclass.h).
// Codes not listed have no class yet and open no page.
//
// Example:
// CAM_PAGE(1, TCAM01Frame)
CAM_PAGE(51, TCAM51Frame)
CAM_PAGE(52, TCAM52Frame)
CAM_PAGE(53, TCAM53Frame)
CAM_PAGE(54, TCAM54Frame)
CAM_PAGE(55, TCAM55Frame)
CAM_PAGE(56, TCAM56Frame)
CAM_PAGE(57, TCAM57Frame)
