// click-TT participant downloads for the tests, written byte by byte as click-TT lays them out:
// the tournament element, its competitions (start-date first, age-group before type, the start
// tag ending in a double quote and ">"), one player element per entry and the person elements
// with their attributes. Every part has defaults, so a test names only what it is about.
#pragma once

#include <QByteArray>

#include <vector>

namespace download_fixture {

struct Person {
    QByteArray lastname = "Meier";
    QByteArray firstname = "Hans";
    QByteArray club = "TTC Nord";
    QByteArray internal = "NU1000";
    QByteArray sex = "1";
    QByteArray ttr = "1500";
    QByteArray birthyear = "1990";
    QByteArray licence = "L-1";
    QByteArray clubNr = "101";
    QByteArray federation = "BYTTV";
    bool withTtr = true;
};

struct Entry {
    QByteArray id;
    std::vector<Person> persons;
    QByteArray type;  // empty: "single" for one person, "double" for two
};

struct Competition {
    QByteArray type = "Einzel";
    QByteArray ageGroup = "Herren";
    QByteArray remark = "";
    std::vector<Entry> entries;
};

struct Download {
    QByteArray name = "Kreis Turnier";
    QByteArray id = "TURN-4711";
    std::vector<Competition> competitions;
    bool compact = false;  // no line breaks or indents between the elements
    QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
};

inline Person person(const QByteArray& last, const QByteArray& first, const QByteArray& internal,
                     const QByteArray& club = "TTC Nord") {
    Person p;
    p.lastname = last;
    p.firstname = first;
    p.internal = internal;
    p.club = club;
    return p;
}
inline Entry single(const QByteArray& id, const Person& p) { return {id, {p}, {}}; }
inline Entry pair(const QByteArray& id, const Person& a, const Person& b) { return {id, {a, b}, {}}; }

inline QByteArray attr(const char* name, const QByteArray& value) {
    return " " + QByteArray(name) + "=\"" + value + "\"";
}

inline QByteArray personXml(const Person& p) {
    QByteArray s = "<person" + attr("licence-nr", p.licence) + attr("lastname", p.lastname);
    if (p.withTtr) s += attr("ttr", p.ttr);
    s += attr("club-name", p.club) + attr("firstname", p.firstname) + attr("club-nr", p.clubNr) +
         attr("internal-nr", p.internal) + attr("sex", p.sex) + attr("birthyear", p.birthyear) +
         attr("club-federation-nickname", p.federation) + "/>";
    return s;
}

inline QByteArray competitionStartTag(const Competition& c) {
    return "<competition start-date=\"2024-05-04 09:00\" ttr-remarks=\"" + c.remark + "\" age-group=\"" + c.ageGroup +
           "\" type=\"" + c.type + "\" ttr-from=\"0\" ttr-to=\"3000\">";
}

inline QByteArray xml(const Download& d) {
    const QByteArray nl = d.compact ? "" : "\r\n";
    const auto in = [&d](int n) { return d.compact ? QByteArray() : QByteArray(2 * n, ' '); };
    QByteArray s = d.declaration + nl;
    s += "<tournament end-date=\"2024-05-05\" name=\"" + d.name + "\" start-date=\"2024-05-04\" tournament-id=\"" +
         d.id + "\">" + nl;
    for (const Competition& c : d.competitions) {
        s += in(1) + competitionStartTag(c) + nl + in(2) + "<players>" + nl;
        for (const Entry& e : c.entries) {
            const QByteArray type = !e.type.isEmpty() ? e.type : e.persons.size() == 2 ? "double" : "single";
            s += in(3) + "<player type=\"" + type + "\" id=\"" + e.id + "\">" + nl;
            for (const Person& p : e.persons) s += in(4) + personXml(p) + nl;
            s += in(3) + "</player>" + nl;
        }
        s += in(2) + "</players>" + nl + in(1) + "</competition>" + nl;
    }
    s += "</tournament>" + nl;
    return s;
}

}  // namespace download_fixture
