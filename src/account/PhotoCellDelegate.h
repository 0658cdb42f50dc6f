#pragma once

class QLabel;

// What the store-photo row tells its screen; every operation is optional.
class PhotoCellDelegate {
public:
    virtual ~PhotoCellDelegate() = default;
    // An empty slot (1 to 3) was tapped.
    virtual void didClickImageAtindex(int index) { (void)index; }
    // A filled slot was tapped.
    virtual void didClickImageAtindex(int index, QLabel* imageView) {
        (void)index;
        (void)imageView;
    }
    // The delete mark of a slot was tapped.
    virtual void didClearButtonAtindex(int index) { (void)index; }
};
