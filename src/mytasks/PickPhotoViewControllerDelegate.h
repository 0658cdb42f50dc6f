#pragma once
#include <QImage>
#include <QString>

class WidgetView;
class WidgetModel;

// Told of a proof photo that was retaken and uploaded: the form's widget view and its
// definition as they were handed to the photo screen, the new picture, its object key in
// the storage, and the time and address texts of the retake.
class PickPhotoViewControllerDelegate {
public:
    virtual ~PickPhotoViewControllerDelegate() = default;
    virtual void didChangeImageForView(WidgetView* view, const WidgetModel& widgetModel,
                                       const QImage& image, const QString& url, const QString& time,
                                       const QString& location) {
        Q_UNUSED(view);
        Q_UNUSED(widgetModel);
        Q_UNUSED(image);
        Q_UNUSED(url);
        Q_UNUSED(time);
        Q_UNUSED(location);
    }
};
