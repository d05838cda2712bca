#include "ebook/safebook.h"

namespace casedesk::ebook {

void TSafeBook::HaveNoneComboBox(int nWidth, int nHeight)
{
    Controler().ComboBox(nWidth, nHeight, QStringLiteral("有,無"));
}

void TSafeBook::MarkComboBox(int nWidth, int nHeight)
{
    Controler().ComboBox(nWidth, nHeight, QStringLiteral(" ,○,Ｘ,/"));
}

void TSafeBook::YesNoComboBox(int nWidth, int nHeight)
{
    Controler().ComboBox(nWidth, nHeight, QStringLiteral("是,否"));
}

}  // namespace casedesk::ebook
