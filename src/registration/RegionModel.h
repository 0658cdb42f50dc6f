#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One section of a city list: its title (an index letter, a heading, or none) and its
// rows, in display order.
template <class Row>
class RegionModel {
public:
    QString title;
    QList<std::shared_ptr<Row>> province;

    // The entry of the list's index for a section title: one blank for none, "热" for a
    // heading of two or more characters, else the title itself.
    static QString indexTitle(const QString& title) {
        if (title.isEmpty()) return QStringLiteral(" ");
        if (title.size() >= 2) return QStringLiteral("热");
        return title;
    }
    // The list's index: one entry per section.
    static QStringList indexTitles(const QList<RegionModel>& sections) {
        QStringList titles;
        for (const RegionModel& section : sections) titles << indexTitle(section.title);
        return titles;
    }
};
