#pragma once
#include "platform/ViewController.h"

// The camera screen of the image picker: what the camera sees over black, the shutter
// "拍照" and "取消".
class CameraViewController : public ViewController {
    Q_OBJECT
protected:
    void loadView() override;

private:
    // Counts the shots and cancels: a picture read for an earlier one is dropped.
    int shot_ = 0;
};
