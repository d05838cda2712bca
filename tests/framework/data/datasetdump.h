#pragma once
// A dataset class's contract as text, one line for its parameters and one per field (name, type,
// flags, required, hidden, read only, width, formats, label), for golden-file comparisons of the
// server modules' dataset classes.

#include "framework/data/servergencds.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace casedesk::test {

inline QString TypeText(const data::Field* f)
{
    switch (f->DataType()) {
        case data::FieldType::String:
            return QStringLiteral("string(%1)").arg(f->Size());
        case data::FieldType::Bcd:
            return QStringLiteral("bcd(%1,%2)").arg(f->Precision()).arg(f->Size());
        case data::FieldType::TimeStamp:
            return QStringLiteral("timestamp");
        case data::FieldType::Memo:
            return QStringLiteral("memo");
        case data::FieldType::Blob:
            return QStringLiteral("blob");
        default:
            return data::FieldTypeWireName(f->DataType());
    }
}

// The width a field of this type shows without a width of its own.
inline int DefaultWidth(const data::Field* f)
{
    switch (f->DataType()) {
        case data::FieldType::String:
            return f->Size();
        case data::FieldType::Bcd:
            return f->Precision() + 2;
        case data::FieldType::TimeStamp:
            return 18;
        default:
            return 10;
    }
}

inline QString ParamTypeText(data::ParamType t)
{
    switch (t) {
        case data::ParamType::String:
            return QStringLiteral("string");
        case data::ParamType::Integer:
            return QStringLiteral("integer");
        case data::ParamType::FixedChar:
            return QStringLiteral("fixedchar");
        default:
            return QStringLiteral("other");
    }
}

inline QString Dump(const QString& provider, TServerGenCDS& cds)
{
    QString out = provider + QStringLiteral(" params: ");
    QStringList params;
    for (int i = 0; i < cds.Params().Count(); ++i)
        params << QStringLiteral("%1(%2)").arg(cds.Params()[i].Name(),
                                               ParamTypeText(cds.Params()[i].DataType()));
    out += params.isEmpty() ? QStringLiteral("-") : params.join(u' ');
    out += u'\n';
    data::ClientDataSet* ds = cds.ClientDataSet();
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const data::Field* f = ds->Fields(i);
        QStringList parts{f->FieldName(), TypeText(f)};
        if (f->providerFlags() == data::kKeyProviderFlags)
            parts << QStringLiteral("key");
        else if (f->providerFlags() == data::ProviderFlags())
            parts << QStringLiteral("notsent");
        else if (f->providerFlags() != data::kDefaultProviderFlags)
            parts << QStringLiteral("flags=%1").arg(int(f->providerFlags()));
        if (f->Required())
            parts << QStringLiteral("required");
        if (!f->Visible())
            parts << QStringLiteral("hidden");
        if (f->ReadOnly())
            parts << QStringLiteral("readonly");
        if (f->DisplayWidth() != DefaultWidth(f))
            parts << QStringLiteral("width=%1").arg(f->DisplayWidth());
        if (!f->DisplayFormat().isEmpty())
            parts << QStringLiteral("fmt=\"%1\"").arg(f->DisplayFormat());
        if (!f->EditFormat().isEmpty())
            parts << QStringLiteral("edit=\"%1\"").arg(f->EditFormat());
        parts << (f->DisplayLabel() == f->FieldName() ? QStringLiteral("-")
                                                      : u'"' + f->DisplayLabel() + u'"');
        out += QStringLiteral("  ") + parts.join(u' ') + u'\n';
    }
    return out;
}

// Every class of a module's provider list (entries with `provider` and `make`, in the list's
// order), each followed by its nested details, dumped and compared line by line with the contract
// written out in expectedFile; the list holds `count` classes.
template <class Classes>
void ExpectContract(const Classes& classes, size_t count, const QString& expectedFile)
{
    QFile file(expectedFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(classes.size(), count);
    QString dumped;
    for (const auto& c : classes) {
        const std::unique_ptr<TServerGenCDS> cds = c.make();
        EXPECT_EQ(cds->ClientDataSet()->ProviderName(), c.provider);
        EXPECT_FALSE(cds->Active());
        dumped += Dump(c.provider, *cds);
        for (TServerGenCDS* detail : cds->Childs()) {
            EXPECT_TRUE(detail->ClientDataSet()->ProviderName().isEmpty());
            dumped += Dump(c.provider + u'.' + detail->ClientDataSet()->DataSetField()->FieldName(), *detail);
        }
    }
    const QStringList actual = dumped.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < std::max(expected.size(), actual.size()); ++i)
        EXPECT_EQ(actual.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i + 1;
}

}  // namespace casedesk::test
