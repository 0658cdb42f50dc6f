#pragma once
#include <QImage>
#include <QList>
#include <QStringList>
#include <functional>

#include "platform/ViewController.h"

class QLabel;
class QPushButton;

// The multi-photo picker: the album's pictures in a grid of four columns, newest first; a
// tap marks a picture with its number in the choosing order (up to the limit) or unmarks
// it. "完成" reports the chosen pictures in that order; "取消" closes the picker.
class MultiImagePickerController : public ViewController {
    Q_OBJECT
public:
    explicit MultiImagePickerController(int maximumCount, QObject* parent = nullptr);

    // Set by the presenter once the picker shows; the presenter dismisses it.
    std::function<void(const QList<QImage>& images)> onFinishPicking;

    int maximumCount() const { return maximumCount_; }
    QStringList chosenPaths() const { return chosen_; }
    // Marks or unmarks the picture at `index` of the grid, as a tap does.
    void toggle(int index);
    void finish();

protected:
    void loadView() override;

private:
    void updateMarks();

    int maximumCount_;
    QStringList pictures_;
    QStringList chosen_;
    QList<QPushButton*> cells_;
    QLabel* countLabel_ = nullptr;
    QPushButton* doneButton_ = nullptr;
};
