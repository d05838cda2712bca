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
CAM_PAGE(58, TCAM58Frame)
CAM_PAGE(59, TCAM59Frame)
CAM_PAGE(60, TCAM60Frame)
CAM_PAGE(61, TCAM61Frame)
CAM_PAGE(62, TCAM62Frame)
CAM_PAGE(63, TCAM63Frame)
CAM_PAGE(64, TCAM64Frame)
CAM_PAGE(65, TCAM65Frame)
CAM_PAGE(66, TCAM66Frame)
CAM_PAGE(67, TCAM67Frame)
CAM_PAGE(68, TCAM68Frame)
CAM_PAGE(69, TCAM69Frame)
CAM_PAGE(70, TCAM70Frame)
CAM_PAGE(71, TCAM71Frame)
CAM_PAGE(72, TCAM72Frame)
CAM_PAGE(73, TCAM73Frame)
