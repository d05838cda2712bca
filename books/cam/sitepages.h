#pragma once
// The site tables of the plan-review book (also drawn, under its own head, by the
// site-inspection book): one class per page kind code, each a straight sequence of cells,
// row builders and shared sections of TCAM5Base.

#include "books/cam/sitebase.h"
#include "books/campageclass.h"

namespace casedesk::books {

// 51: 公共危險物品製造場所概要表
class TCAM51Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 52: 公共危險物品一般處理場所概要表
class TCAM52Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 53: 公共危險物品第一種販賣場所概要表
class TCAM53Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 54: 公共危險物品第二種販賣場所概要表
class TCAM54Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 55: 公共危險物品室內儲存場所概要表(辦法第21條-獨立、專用、一層建築物)
class TCAM55Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 56: 公共危險物品室內儲存場所概要表(辦法第22條-獨立、專用、二層以上建築物)
class TCAM56Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 57: 公共危險物品室內儲存場所概要表(辦法第23條-建築物一部分供室內儲存場所使用)
class TCAM57Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 58: 公共危險物品室內儲存場所概要表(辦法第24條-未達管制量50倍/獨立、專用、一層建築物)
class TCAM58Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 59: 公共危險物品室內儲存場所概要表(辦法第25條-高閃火點/獨立、專用、一層建築物)
class TCAM59Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 60: 公共危險物品室內儲存場所概要表(辦法第26條-高閃火點/獨立、專用、二層以上建築物)
class TCAM60Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 61: 公共危險物品室內儲存場所概要表(辦法第27條-高閃火點、未達管制量50倍/獨立、專用、一層建築物)
class TCAM61Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 62: 公共危險物品室內儲存場所概要表(辦法第28條-第5類有機過氧化物及A型、B型自反應物質/獨立、專用、一層建築物)
class TCAM62Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 63: 公共危險物品室外儲存場所概要表(高閃火點物品)
class TCAM63Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 64: 公共危險物品室外儲存場所概要表(高閃火點物品以外)
class TCAM64Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 65: 公共危險物品室內儲槽場所概要表(辦法第33條-一層建築物)
class TCAM65Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 66: 公共危險物品室內儲槽場所概要表(辦法第34條-一層以上建築物)
class TCAM66Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 67: 公共危險物品室外儲槽場所概要表(辦法第37條-高閃火點物品以外)
class TCAM67Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 68: 公共危險物品室外儲槽場所概要表(辦法第39條-高閃火點物品)
class TCAM68Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 69:
// 公共危險物品地下儲槽場所概要表(辦法第41.42條-第三類烷基鋁及烷基鋰、第四類乙醛及環氧丙烷、中央主管機關公告者以外)
class TCAM69Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 70:
// 公共危險物品地下儲槽場所概要表(辦法第43條-第三類烷基鋁及烷基鋰、第四類乙醛及環氧丙烷、中央主管機關公告者)
class TCAM70Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 71: 可燃性高壓氣體製造場所概要表
class TCAM71Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 72: 可燃性高壓氣體儲存場所概要表
class TCAM72Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

// 73: 可燃性高壓氣體處理場所概要表
class TCAM73Frame : public TCAM5Base {
public:
    using TCAM5Base::TCAM5Base;
    void CreateControls() override;
};

}  // namespace casedesk::books
