#include "books/ccm/zoneline.h"

namespace casedesk::books {

void AddZoneLine(ebook::TEBookControler& c)
{
    c.OffSet(200, 0);
    c.Script(999, 999, QString::fromUtf16(u"區劃名稱:              設備方式:#全區##局部##移動#"));
    c.LineFeed(1);
}

}  // namespace casedesk::books
