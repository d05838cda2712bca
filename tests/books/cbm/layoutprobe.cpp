#include "layoutprobe.h"

#include "books/cbm/cbmpageclass.h"

#include <QFile>

#include <stdexcept>

namespace casedesk::books::cbm::test {

using namespace ebook;

namespace {

QString KindOfCombo(const QString& items)
{
    if (items == QStringLiteral(" ,○,Ｘ,/"))
        return QStringLiteral("M");
    if (items == QStringLiteral("是,否"))
        return QStringLiteral("Y");
    if (items == QStringLiteral("有,無"))
        return QStringLiteral("H");
    return QStringLiteral("K");
}

}  // namespace

QString LayoutProbe::withSize(const QString& text) const
{
    QString t = text;
    t.replace(u'\n', QStringLiteral("\\n"));
    if (FFont.pointSize() != kBookFontPointSize)
        t += QStringLiteral("\t@%1").arg(FFont.pointSize());
    return t;
}

void LayoutProbe::cell(const QString& kind, int nWidth, int nHeightPixels, const QString& text, int element)
{
    const QStringList fields = {QString::number(SheetCount()),
                                QString::number(Y / RowHeight()),
                                QString::number(X),
                                QString::number(nWidth),
                                QString::number(nHeightPixels / RowHeight()),
                                kind,
                                element ? QString::number(element) : QStringLiteral("-"),
                                withSize(text)};
    QString line = fields.join(u'\t');
    while (line.endsWith(u'\t'))
        line.chop(1);
    m_lines << line;
}

void LayoutProbe::part(const QString& kind, const QString& width, const QString& text, int element)
{
    const QString dash = QStringLiteral("-");
    const QStringList fields = {QString::number(SheetCount()),
                                dash,
                                dash,
                                width,
                                dash,
                                kind,
                                element ? QString::number(element) : dash,
                                withSize(text)};
    QString line = fields.join(u'\t');
    while (line.endsWith(u'\t'))
        line.chop(1);
    m_lines << line;
}

void LayoutProbe::DoLabelText(const QString& aCaption, int nWidth, TAlignment aAlignment,
                              TTextLayout aTextLayout)
{
    part(QStringLiteral("T"), QStringLiteral("-"), aCaption, 0);
    TEBookRecControler::DoLabelText(aCaption, nWidth, aAlignment, aTextLayout);
}

void LayoutProbe::DoBorder(int nWidth, int nHeight, bool MoveTo)
{
    cell(QStringLiteral("B"), nWidth, nHeight, QString(), 0);
    TEBookRecControler::DoBorder(nWidth, nHeight, MoveTo);
}

void LayoutProbe::DoBorderLabel(int nWidth, int nHeight, const QString& aCaption, bool aStretchMode)
{
    cell(aStretchMode ? QStringLiteral("L*") : QStringLiteral("L"), nWidth, nHeight, aCaption, 0);
    TEBookRecControler::DoBorderLabel(nWidth, nHeight, aCaption, aStretchMode);
}

void LayoutProbe::DoFullEditText(int nWidth, int nHeight)
{
    cell(QStringLiteral("F"), nWidth, nHeight, QString(), FSeq + 1);
    TEBookRecControler::DoFullEditText(nWidth, nHeight);
}

void LayoutProbe::DoEditText(int nWidth, int nHeight)
{
    part(QStringLiteral("E"), QString::number(nWidth), QString(), FSeq + 1);
    TEBookRecControler::DoEditText(nWidth, nHeight);
}

void LayoutProbe::DoCheckBox(const QString& aCaption, int nHeight)
{
    part(QStringLiteral("C"), QStringLiteral("-"), aCaption, FSeq + 1);
    TEBookRecControler::DoCheckBox(aCaption, nHeight);
}

void LayoutProbe::DoComboBox(int nWidth, int nHeight, const QString& aValues)
{
    cell(KindOfCombo(aValues), nWidth, nHeight, aValues, FSeq + 1);
    TEBookRecControler::DoComboBox(nWidth, nHeight, aValues);
}

void LayoutProbe::DoStringComboBox(int nWidth, int nHeight, const QString& st)
{
    cell(QStringLiteral("S"), nWidth, nHeight, st, FSeq + 1);
    TEBookRecControler::DoStringComboBox(nWidth, nHeight, st);
}

void LayoutProbe::DoMemo(int nWidth, int nHeight, bool aStretchMode)
{
    cell(aStretchMode ? QStringLiteral("O*") : QStringLiteral("O"), nWidth, nHeight, QString(), FSeq + 1);
    TEBookRecControler::DoMemo(nWidth, nHeight, aStretchMode);
}

QStringList ReportListing(int code)
{
    const TCBMPageClass* cls = CBMPageClass(code);
    if (!cls)
        throw std::runtime_error("no page class");
    LayoutProbe probe;
    probe.LoadEBook(cls->Create(nullptr, nullptr));
    return probe.Listing();
}

QStringList StoredListing(int code)
{
    QFile f(QStringLiteral(CBM_LAYOUT_DIR "/report%1.txt").arg(code, 2, 10, QLatin1Char('0')));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + f.fileName().toStdString());
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace casedesk::books::cbm::test
