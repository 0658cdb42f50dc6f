/*
 * Checks that LazyModelList stores appended JSON rows and builds a CountedModel, through the
 * factory in its second template argument, only the first time each row is read. The model's
 * static counter is zeroed by the fixture before every test. That lets each test assert how many
 * builds reading caused, across skipped non-object elements, edits kept through later pages, and a
 * clear.
 */
#include <QJsonArray>
#include <QJsonObject>

#include "services/LazyModelList.h"
#include "services/RootModel.h"
#include "support/AppTest.h"

namespace {
// Counts the models it makes.
class CountedModel : public RootModel {
public:
    qint64 id = 0;
    QString name;

    // Static and shared by all tests, so SetUp must reset it or counts would carry over from one
    // test to the next.
    static inline int made = 0;
    static CountedModel withDictionary(const QJsonObject& dictionary) {
        ++made;
        CountedModel model;
        model.setValuesForKeysWithDictionary(dictionary);
        return model;
    }

protected:
    // Built once and shared by every instance; the bindings tie JSON keys to members that
    // setValuesForKeysWithDictionary fills, and a key that is absent leaves the member at its
    // default.
    const QList<Field>& fields() const override {
        static const QList<Field> table{bind("id", &CountedModel::id),
                                        bind("name", &CountedModel::name)};
        return table;
    }
};

using CountedList = LazyModelList<CountedModel, &CountedModel::withDictionary>;

QJsonObject row(qint64 id) {
    return QJsonObject{{"id", id}, {"name", QString("任务 %1").arg(id)}};
}

QJsonArray page(qint64 first, qint64 count) {
    QJsonArray rows;
    // Ids run from first up to first + count - 1, so page(15, 15) gives ids 15 to 29.
    for (qint64 id = first; id < first + count; ++id) rows.append(row(id));
    return rows;
}

QList<qint64> idsOf(const CountedList& list) {
    QList<qint64> ids;
    // Reading every row this way builds every model not built yet, so it raises the counter.
    for (qsizetype i = 0; i < list.size(); ++i) ids.append(list.at(i).id);
    return ids;
}

class LazyModelListTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        CountedModel::made = 0;
    }
};

TEST_F(LazyModelListTest, MakesEachRowsModelOnceWhenFirstAskedFor) {
    CountedList list;
    list.appendRows(page(0, 1000));
    EXPECT_EQ(list.size(), 1000);
    EXPECT_FALSE(list.isEmpty());
    EXPECT_EQ(CountedModel::made, 0);

    EXPECT_EQ(list.at(500).id, 500);
    EXPECT_EQ(list.at(500).name, "任务 500");
    EXPECT_EQ(CountedModel::made, 1);

    // Every way of reading a made row gives the same model without making it again.
    const CountedList& view = list;
    EXPECT_EQ(&view[500], &list.at(500));
    EXPECT_EQ(&list[500], &list.at(500));
    EXPECT_EQ(CountedModel::made, 1);

    EXPECT_EQ(list.at(3).id, 3);
    EXPECT_EQ(CountedModel::made, 2);
}

TEST_F(LazyModelListTest, SkipsElementsThatAreNotObjectsAndKeepsTheOrder) {
    CountedList list;
    // Only the three objects are kept: the empty object reads as id 0, and the row 99 inside the
    // nested array is not taken.
    list.appendRows(QJsonArray{row(7), 5, "text", QJsonValue(), QJsonArray{row(99)}, true,
                               QJsonObject{}, row(8)});
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(idsOf(list), (QList<qint64>{7, 0, 8}));
    list.appendRows(QJsonArray{1, 2});
    EXPECT_EQ(list.size(), 3);
}

TEST_F(LazyModelListTest, EditsStayThroughFurtherPagesUntilCleared) {
    CountedList list;
    list.appendRows(page(0, 15));
    CountedModel& edited = list[2];
    edited.name = "改过";
    edited.id = -2;
    list[14].id = 140;
    EXPECT_EQ(list.at(2).name, "改过");
    EXPECT_EQ(CountedModel::made, 2);

    // A second page: the first page's rows and their edits stay, the new rows follow them.
    list.appendRows(page(15, 15));
    ASSERT_EQ(list.size(), 30);
    // Appending a page leaves built models where they are, so the reference taken earlier still
    // points at row 2.
    EXPECT_EQ(&list.at(2), &edited);
    EXPECT_EQ(list.at(2).name, "改过");
    QList<qint64> expected;
    for (qint64 id = 0; id < 30; ++id) expected.append(id);
    expected[2] = -2;
    expected[14] = 140;
    EXPECT_EQ(idsOf(list), expected);
    // Two built by the edits plus 28 built when idsOf read the rest.
    EXPECT_EQ(CountedModel::made, 30);

    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.size(), 0);

    // After a clear the rows come from the new answer alone, made anew.
    list.appendRows(page(2, 1));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0).id, 2);
    EXPECT_EQ(list.at(0).name, "任务 2");
    // 31 because clear dropped the built models, so row 2 is built anew from the new page.
    EXPECT_EQ(CountedModel::made, 31);
}
}  // namespace
