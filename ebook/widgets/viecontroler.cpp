#include "ebook/widgets/viecontroler.h"

#include "ebook/bookfonts.h"
#include "platform/text/commatext.h"

#include <QLabel>

namespace casedesk::ebook {

TEBookVieControler::TEBookVieControler(QStringView aData) : TEBookWidgetControler(EBookMode::View, aData) {}

void TEBookVieControler::Place(const EBookPrimitive& p)
{
    if (PlaceCell(p))
        return;
    switch (p.kind) {
        case EBookKind::Label:
        case EBookKind::Border:
        case EBookKind::BorderLabel:
            return;  // placed by PlaceCell
        case EBookKind::FullEditText:
            PutCellLabel(p, p.value, false, Qt::AlignLeft | Qt::AlignVCenter);
            return;
        case EBookKind::EditText: {
            QLabel* label = NewLabel(p, p.value);
            label->setAlignment(Qt::AlignCenter);
            Put(label, p, p.rect);
            return;
        }
        case EBookKind::ComboBox:
        case EBookKind::StringComboBox:
            PutCellLabel(p, p.value, false, Qt::AlignCenter);
            return;
        case EBookKind::Memo: {
            QLabel* label = PutCellLabel(p, text::splitCommaText(p.value).join(u'\n'), false,
                                         Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            return;
        }
        case EBookKind::CheckBox: {
            // The mark carries the element; the caption beside it is a plain label.
            QLabel* mark = NewLabel(p, QString(p.value == QStringLiteral("Y") ? kTickedMark : kUntickedMark));
            mark->setFont(CheckMarkFont());
            mark->setAlignment(Qt::AlignCenter);
            Put(mark, p, p.rect);
            QLabel* caption = NewLabel(p, p.text);
            caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            EBookPrimitive part = p;
            part.element = 0;
            Put(caption, part, p.captionRect);
            caption->setProperty("ebookPart", QStringLiteral("caption"));
            return;
        }
    }
}

}  // namespace casedesk::ebook
