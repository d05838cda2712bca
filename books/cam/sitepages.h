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

}  // namespace casedesk::books
