#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QtGlobal>
#include <memory>
#include <vector>

// A list of models read from the JSON objects of an answer's array, each made by `Make` the
// first time its row is asked for and kept from then on, so a long list costs only the rows
// that are shown and an edit to a model stays. Elements that are not objects are skipped.
//
//   using TaskList = LazyModelList<TaskModel, &TaskModel::taskModelWithDictionary>;
//   TaskList tasks;
//   tasks.appendRows(Envelope::payload(answer).toArray());
//   const TaskModel& first = tasks.at(0);  // made here
//
// The list belongs to one thread; reading a row may make its model, even through a const
// reference.
template <class T, T (*Make)(const QJsonObject&)>
class LazyModelList {
public:
    LazyModelList() = default;
    LazyModelList(const LazyModelList&) = delete;
    LazyModelList& operator=(const LazyModelList&) = delete;

    qsizetype size() const { return qsizetype(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }

    const T& at(qsizetype i) const { return model(i); }
    const T& operator[](qsizetype i) const { return model(i); }
    T& operator[](qsizetype i) { return model(i); }

    // Adds the objects of `rows` after the rows already held, in order.
    void appendRows(const QJsonArray& rows) {
        rows_.reserve(rows_.size() + size_t(rows.size()));
        for (const auto& item : rows)
            if (item.isObject()) rows_.push_back(Row{item.toObject(), nullptr});
    }

    void clear() { rows_.clear(); }

private:
    struct Row {
        QJsonObject dictionary;  // emptied once the model is made
        std::unique_ptr<T> model;
    };

    T& model(qsizetype i) const {
        Q_ASSERT(i >= 0 && i < size());
        Row& row = rows_[size_t(i)];
        if (!row.model) {
            row.model = std::make_unique<T>(Make(row.dictionary));
            row.dictionary = QJsonObject();
        }
        return *row.model;
    }

    mutable std::vector<Row> rows_;
};
