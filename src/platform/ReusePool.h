#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

// The cells of a list view that left the screen, kept by reuse identifier until the list
// hands them out again, and the factories that make new ones.
template <class Cell>
class ReusePool {
public:
    using Factory = std::function<Cell*(const QString& reuseIdentifier)>;

    void registerFactory(const QString& identifier, Factory factory) {
        factories_.insert(identifier, std::move(factory));
    }
    // A waiting cell (after prepareForReuse), else a new one from the factory made a hidden
    // child of `parent`, else none.
    Cell* dequeue(const QString& identifier, QWidget* parent) {
        QList<Cell*>& waiting = waiting_[identifier];
        if (!waiting.isEmpty()) {
            Cell* cell = waiting.takeLast();
            cell->prepareForReuse();
            return cell;
        }
        const Factory factory = factories_.value(identifier);
        Cell* cell = factory ? factory(identifier) : nullptr;
        if (cell) {
            cell->setParent(parent);
            cell->hide();
        }
        return cell;
    }
    // Hides the cell and keeps it; a cell without identifier is deleted. A list that places
    // its rows again may keep a cell shown (`Shown::Kept`) while it takes cells for the rows
    // that came on, so that a cell taken again is neither hidden nor shown again; it hides
    // those it did not take.
    enum class Shown { Hidden, Kept };
    void enqueue(Cell* cell, Shown shown = Shown::Hidden) {
        if (shown == Shown::Hidden || cell->reuseIdentifier().isEmpty()) cell->hide();
        cell->setSelected(false);
        if (cell->reuseIdentifier().isEmpty())
            cell->deleteLater();
        else
            waiting_[cell->reuseIdentifier()].append(cell);
    }
    // Takes a cell that goes on screen out of the waiting ones.
    void claim(Cell* cell) {
        for (auto& waiting : waiting_) waiting.removeAll(cell);
    }

private:
    QHash<QString, Factory> factories_;
    QHash<QString, QList<Cell*>> waiting_;
};
