#include "ebook/widgets/edtcontroler.h"

#include "ebook/bookfonts.h"
#include "ebook/widgets/controllook.h"
#include "ebook/widgets/editorsettings.h"
#include "platform/text/commatext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextOption>

namespace casedesk::ebook {

namespace {

void setComboValue(QComboBox* combo, const QString& value)
{
    if (combo->isEditable()) {
        combo->setEditText(value);
        return;
    }
    // A fixed list shows a stored value that is not among its items without choosing one; the
    // value stays stored until the user chooses.
    const int index = combo->findText(value, Qt::MatchExactly);
    combo->setCurrentIndex(index);
    combo->setPlaceholderText(index < 0 ? value : QString());
}

}  // namespace

TEBookEdtControler::TEBookEdtControler(QStringView aText) : TEBookWidgetControler(EBookMode::Edit, aText) {}

void TEBookEdtControler::Place(const EBookPrimitive& p)
{
    if (PlaceCell(p))
        return;
    switch (p.kind) {
        case EBookKind::Label:
        case EBookKind::Border:
        case EBookKind::BorderLabel:
            return;  // placed by PlaceCell
        case EBookKind::FullEditText:
        case EBookKind::EditText: {
            auto* edit = new TEBookLineEdit(SheetContent());
            SetFontOf(edit, p);
            erBookText().ApplyTo(edit);
            Put(edit, p, p.rect);
            ShowValue(edit, p.element);
            QObject::connect(edit, &QLineEdit::textChanged, edit, [this, edit] { EditorChanged(edit); });
            return;
        }
        case EBookKind::CheckBox: {
            auto* box = new QCheckBox(p.text, SheetContent());
            SetFontOf(box, p);
            erBookCheckBox().ApplyTo(box);
            Put(box, p, p.rect);
            ShowValue(box, p.element);
            QObject::connect(box, &QCheckBox::toggled, box, [this, box] { EditorChanged(box); });
            return;
        }
        case EBookKind::ComboBox:
        case EBookKind::StringComboBox: {
            auto* combo = new QComboBox(SheetContent());
            const bool editable = p.kind == EBookKind::ComboBox;
            combo->setEditable(editable);
            const QStringList items = text::splitCommaText(p.text);
            combo->addItems(items);
            combo->setMaxVisibleItems(std::max<int>(1, int(items.size())));
            if (editable)
                combo->lineEdit()->setAlignment(Qt::AlignCenter);
            combo->setInsertPolicy(QComboBox::NoInsert);
            ApplyComboLook(combo);
            SetFontOf(combo, p);
            Put(combo, p, p.rect);
            ShowValue(combo, p.element);
            QObject::connect(combo, &QComboBox::currentTextChanged, combo,
                             [this, combo] { EditorChanged(combo); });
            return;
        }
        case EBookKind::Memo: {
            auto* memo = new TEBookMemo(SheetContent());
            SetFontOf(memo, p);
            memo->setTabChangesFocus(true);
            if (p.alignment == taCenter) {  // up to 100 pixels wide
                QTextOption option = memo->document()->defaultTextOption();
                option.setAlignment(Qt::AlignHCenter);
                memo->document()->setDefaultTextOption(option);
            } else {
                memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            }
            Put(memo, p, p.rect);
            ShowValue(memo, p.element);
            QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this, memo] { EditorChanged(memo); });
            return;
        }
    }
}

void TEBookEdtControler::ShowValue(QWidget* editor, int n)
{
    const QString value = GetElementValue(n);
    const QSignalBlocker block(editor);
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(value);
    else if (auto* box = qobject_cast<QCheckBox*>(editor))
        box->setChecked(erBookCheckBox().IsChecked(value));
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        setComboValue(combo, value);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        memo->setPlainText(MemoValueToText(value));
}

void TEBookEdtControler::EditorChanged(QWidget* editor)
{
    const int n = ElementTag(editor);
    if (n <= 0)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        SetElementValue(n, edit->text());
    else if (auto* box = qobject_cast<QCheckBox*>(editor))
        SetElementValue(n, erBookCheckBox().ValueOf(box->isChecked()));
    else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setPlaceholderText(QString());
        SetElementValue(n, combo->currentText());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        SetElementValue(n, MemoTextToValue(memo->toPlainText()));
}

void TEBookEdtControler::ReadLoad(QStringView aText)
{
    ReplaceData(aText);
    TEBookFrame* frame = EBookFrame();
    for (int s = 0; s < frame->SheetCount(); ++s) {
        const QObjectList& controls = frame->Sheet(s)->ScrollBox()->Content()->children();
        for (QObject* o : controls) {
            auto* w = qobject_cast<QWidget*>(o);
            if (const int n = ElementTag(w); w && n > 0)
                ShowValue(w, n);
        }
    }
}

}  // namespace casedesk::ebook
