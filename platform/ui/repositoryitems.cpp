#include "platform/ui/repositoryitems.h"

namespace casedesk::ui {

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a == b || a.toString() == b.toString();
}

}  // namespace

QString ImageComboBoxProperties::descriptionOf(const QVariant& value) const
{
    const int at = indexOf(value);
    return at < 0 ? QString() : items.at(at).description;
}

int ImageComboBoxProperties::indexOf(const QVariant& value) const
{
    for (int i = 0; i < items.size(); ++i) {
        if (sameValue(items.at(i).value, value))
            return i;
    }
    return -1;
}

QVariant CheckComboBoxProperties::editValueOf(const QList<bool>& checked) const
{
    switch (valueFormat) {
        case ValueFormat::Integer: {
            qint64 mask = 0;
            for (int i = 0; i < checked.size() && i < 63; ++i) {
                if (checked.at(i))
                    mask |= qint64(1) << i;
            }
            return mask;
        }
        case ValueFormat::Indices: {
            QStringList parts;
            for (int i = 0; i < checked.size(); ++i) {
                if (checked.at(i))
                    parts.append(QString::number(i));
            }
            return parts.join(delimiter);
        }
        case ValueFormat::Captions: {
            QStringList parts;
            for (int i = 0; i < checked.size() && i < items.size(); ++i) {
                if (checked.at(i))
                    parts.append(items.at(i).description);
            }
            return parts.join(delimiter);
        }
        case ValueFormat::StatesString: {
            QString states;
            for (bool c : checked)
                states.append(c ? QLatin1Char('1') : QLatin1Char('0'));
            return states;
        }
    }
    return {};
}

QList<bool> CheckComboBoxProperties::checkedOf(const QVariant& editValue) const
{
    QList<bool> checked(items.size(), false);
    if (editValue.isNull() || !editValue.isValid())
        return checked;
    switch (valueFormat) {
        case ValueFormat::Integer: {
            const qint64 mask = editValue.toLongLong();
            for (int i = 0; i < checked.size() && i < 63; ++i)
                checked[i] = (mask >> i) & 1;
            break;
        }
        case ValueFormat::Indices: {
            const QStringList parts = editValue.toString().split(delimiter, Qt::SkipEmptyParts);
            for (const QString& p : parts) {
                bool ok = false;
                const int i = p.trimmed().toInt(&ok);
                if (ok && i >= 0 && i < checked.size())
                    checked[i] = true;
            }
            break;
        }
        case ValueFormat::Captions: {
            const QStringList parts = editValue.toString().split(delimiter, Qt::SkipEmptyParts);
            for (int i = 0; i < items.size(); ++i)
                checked[i] = parts.contains(items.at(i).description);
            break;
        }
        case ValueFormat::StatesString: {
            const QString states = editValue.toString();
            for (int i = 0; i < checked.size() && i < states.size(); ++i)
                checked[i] = states.at(i) == QLatin1Char('1');
            break;
        }
    }
    return checked;
}

QString CheckComboBoxProperties::displayTextOf(const QList<bool>& checked) const
{
    QStringList parts;
    for (int i = 0; i < checked.size() && i < items.size(); ++i) {
        if (checked.at(i))
            parts.append(items.at(i).description);
    }
    return parts.join(delimiter);
}

QString CheckComboBoxProperties::widestText() const
{
    return displayTextOf(QList<bool>(items.size(), true));
}

int LookupList::locate(const QString& keyField, const QVariant& key) const
{
    if (key.isNull() || !key.isValid())
        return -1;
    const QString wanted = key.toString();
    for (int row = 0; row < rowCount(); ++row) {
        const QVariant v = value(row, keyField);
        if (v == key || v.toString() == wanted)
            return row;
    }
    return -1;
}

}  // namespace casedesk::ui
