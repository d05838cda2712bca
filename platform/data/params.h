#pragma once
// Query parameters of a dataset: named input parameters a provider selects on ("CAMID"), and
// unnamed string parameters each holding one SQL condition text. Order is kept: it is the
// order on the wire.

#include <memory>
#include <vector>

#include <QString>
#include <QVariant>

namespace casedesk::data {

enum class ParamType {
    String,     // narrow string (CP950)
    FixedChar,  // fixed-length narrow string
    WideString,
    Integer,
    Float,
    DateTime,
    Boolean,
};

class Param {
public:
    Param() = default;
    Param(QString name, ParamType type, QVariant value = {})
        : m_name(std::move(name)), m_type(type), m_value(std::move(value))
    {
    }

    const QString& Name() const { return m_name; }
    ParamType DataType() const { return m_type; }
    void setDataType(ParamType type) { m_type = type; }
    const QVariant& Value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }
    bool IsNull() const { return !m_value.isValid() || m_value.isNull(); }
    QString AsString() const { return m_value.toString(); }
    void setAsString(const QString& value) { m_value = value; }
    int AsInteger() const { return m_value.toInt(); }
    void setAsInteger(int value) { m_value = value; }
    void Clear() { m_value = QVariant(); }

    friend bool operator==(const Param& a, const Param& b)
    {
        return a.m_name == b.m_name && a.m_type == b.m_type && a.m_value == b.m_value;
    }

private:
    QString m_name;
    ParamType m_type = ParamType::String;
    QVariant m_value;
};

class ParamList {
public:
    ParamList() = default;
    ParamList(const ParamList& other) { *this = other; }
    ParamList& operator=(const ParamList& other);
    ParamList(ParamList&&) = default;
    ParamList& operator=(ParamList&&) = default;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    Param& operator[](int i) { return *m_items[static_cast<size_t>(i)]; }
    const Param& operator[](int i) const { return *m_items[static_cast<size_t>(i)]; }

    // Adds a parameter and returns it; the object stays where it is until it is removed.
    Param& CreateParam(ParamType type, const QString& name, const QVariant& value = {});
    // The parameter of that name (case-insensitive); throws DataSetError "Parameter 'X' not
    // found" when there is none.
    Param& ParamByName(const QString& name);
    const Param& ParamByName(const QString& name) const;
    Param* FindParam(const QString& name);
    const Param* FindParam(const QString& name) const;
    // Copies the values of parameters with equal names (AssignValues of the platform).
    void AssignValues(const ParamList& other);
    void Clear() { m_items.clear(); }
    void removeAt(int i) { m_items.erase(m_items.begin() + i); }

    friend bool operator==(const ParamList& a, const ParamList& b);

private:
    std::vector<std::unique_ptr<Param>> m_items;
};

}  // namespace casedesk::data
