#pragma once
#include "platform/ViewController.h"

// The album screen of the image picker: the album's pictures in a grid of four columns,
// newest first, and a cancel button. A tap on a picture chooses it.
class AlbumViewController : public ViewController {
    Q_OBJECT
public:
    AlbumViewController();

protected:
    void loadView() override;

private:
    void choose(const QString& path);
};
