#pragma once
#include <functional>

#include "platform/TextView.h"

// A text view that grows with its text: after each change it measures the height its
// content needs (a whole number of points) and, while that fits in the greatest number of
// visible lines, reports it when it differs from the last report (the first measurement
// after the first change always reports). Beyond those lines it reports nothing and
// scrolls inside. Its owner sets its height from the reports.
class GrowingTextView : public TextView {
    Q_OBJECT
public:
    using HeightChangeAction = std::function<void(const QString& text, int height)>;

    explicit GrowingTextView(QWidget* parent = nullptr);

    int maxNumberOfLines() const { return maxNumberOfLines_; }
    void setMaxNumberOfLines(int lines) { maxNumberOfLines_ = lines; }
    void setHeightChangeAction(HeightChangeAction action) { heightChanged_ = std::move(action); }

    // The number of lines the text takes at the view's width, and the height they need.
    int numberOfLines() const;
    int contentHeight(int lines) const;

private:
    void measure();

    HeightChangeAction heightChanged_;
    int maxNumberOfLines_ = 0;
    int lastHeight_ = -1;
};
