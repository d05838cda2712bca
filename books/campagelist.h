// The page classes of the plan-review book: one line per page kind code, CAM_PAGE(code, class).
// A code that shares its class repeats the class (26, 28 and 29 all open TCAM26Frame).
// The page's source defines its factory with CAM_PAGE_CLASS(class) (books/campageclass.h).
// Codes not listed have no class yet and open no page.
//
// Example:
// CAM_PAGE(1, TCAM01Frame)
