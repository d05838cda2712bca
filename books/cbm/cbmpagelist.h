// The page classes of the site-inspection book: one line per page kind code, CBM_PAGE(code, class).
// The page's source defines its factory with CBM_PAGE_CLASS(class) (books/cbm/cbmpageclass.h).
// Codes not listed have no class yet and open no page.
CBM_PAGE(1, TCBM01Frame)
CBM_PAGE(2, TCBM02Frame)
CBM_PAGE(3, TCBM03Frame)
CBM_PAGE(4, TCBM04Frame)
CBM_PAGE(5, TCBM05Frame)
CBM_PAGE(6, TCBM06Frame)
CBM_PAGE(7, TCBM07Frame)
CBM_PAGE(8, TCBM08Frame)
