// The rows the alarm tables share (page kinds 11 and 13). Numbers in the comments count from
// the block's first element.

#include "books/cam/summary/summarybook.h"

namespace casedesk::books {

// The wiring of the alarm tables: general and emergency power, alarm and signal circuits.
void TCAMSummaryBook::AddAlarmWiringRows()
{
    Group(u"配線", 30, 4, [&] {           // +0-+14
        Item(u"一般電源回路", 170, [&] {  // +0-+3
            Check(u"MI電纜");
            Check(u"電線管露出");
            Check(u"電線管埋設");
            Check(u"其他");
        });
        Item(u"緊急電源回路", 170, [&] {  // +4-+6
            Check(u"耐熱電線");
            Check(u"電線管埋設");
            Check(u"其他");
        });
        Item(u"警報回路", 170, [&] {  // +7-+10
            Check(u"耐熱電線");
            Check(u"電線管露出");
            Check(u"電線管埋設");
            Check(u"其他");
        });
        Item(u"弱電回路", 170, [&] {  // +11-+14
            Check(u"MI電纜");
            Check(u"電線管露出");
            Check(u"電線管埋設");
            Check(u"其他");
        });
    });
}

}  // namespace casedesk::books
