#pragma once
// Qt's messages of a few exact texts kept off the terminal for one step of the program, where
// Qt says something that asks nothing of the user; everything else Qt says in that step goes on
// as before.

#include <QStringList>

namespace casedesk {

// While one lives, a message of Qt's whose text is exactly one of the given texts is dropped;
// every other message goes on to the handler that was in place before, which is put back when
// this ends. One at a time.
class DroppedQtMessages {
public:
    explicit DroppedQtMessages(QStringList texts);
    ~DroppedQtMessages();
    DroppedQtMessages(const DroppedQtMessages&) = delete;
    DroppedQtMessages& operator=(const DroppedQtMessages&) = delete;
};

}  // namespace casedesk
