#pragma once
// Addresses in the official Taiwanese order, composed from their eleven parts, and the name lists
// of the address dialog (cities, districts of a city, streets of a city's district) as it keeps
// them for the whole run: each list is read from the server once and served from memory after.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace casedesk {

struct AddressParts {
    QString city;           // 省縣市
    QString district;       // 鄉鎮市區
    QString village;        // 村里
    QString neighbourhood;  // 鄰
    QString street;         // 街、路
    QString section;        // 段
    QString lane;           // 巷
    QString alley;          // 弄
    QString number;         // 號
    QString floor;          // 樓
    QString subNumber;      // 之
};

// City, district and village joined; the neighbourhood with "鄰"; the street as it is; section,
// lane, alley, number and floor each with "段", "巷", "弄", "號", "樓"; last "之" and the
// sub-number. An empty part adds nothing, its suffix neither; parts are taken as typed (a part of
// blanks is not empty).
QString ComposeAddress(const AddressParts& parts);

// The sections a street can have: "一" to "十".
const QStringList& AddressSectionNumerals();

// The name lists read so far, the most recently used first. A list is known by the parts of its
// request: none for the cities, the city for its districts, city and district for the streets.
class TAddressNameLists {
public:
    using Fetch = std::function<QStringList()>;

    // The list of the request: from memory (it becomes the most recently used), or fetched and
    // kept in front. A fetch that fails raises, and nothing is kept.
    QStringList Lookup(const QStringList& parts, const Fetch& fetch);
    int Count() const { return static_cast<int>(m_lists.size()); }

private:
    struct NameList {
        QStringList parts;
        QStringList names;
    };
    std::vector<NameList> m_lists;
};

}  // namespace casedesk
