// The page classes of the plan-review book: one line per page kind code, CAM_PAGE(code, class).
// A code that shares its class repeats the class (26, 28 and 29 all open TCAM26Frame).
// The page's source defines its factory with CAM_PAGE_CLASS(class) (books/campageclass.h).
// Codes not listed have no class yet and open no page.
//
// Example:
// CAM_PAGE(1, TCAM01Frame)
CAM_PAGE(1, TCAM01Frame)
CAM_PAGE(2, TCAM02Frame)
CAM_PAGE(3, TCAM03Frame)
CAM_PAGE(4, TCAM04Frame)
CAM_PAGE(5, TCAM05Frame)
CAM_PAGE(6, TCAM06Frame)
CAM_PAGE(7, TCAM07Frame)
CAM_PAGE(10, TCAM10Frame)
CAM_PAGE(14, TCAM14Frame)
CAM_PAGE(24, TCAM24Frame)
CAM_PAGE(26, TCAM26Frame)
CAM_PAGE(28, TCAM26Frame)
CAM_PAGE(29, TCAM26Frame)
CAM_PAGE(31, TCAM31Frame)
CAM_PAGE(32, TCAM32Frame)
CAM_PAGE(33, TCAM33Frame)
CAM_PAGE(34, TCAM34Frame)
