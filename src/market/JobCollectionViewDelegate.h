#pragma once
#include <QtGlobal>

// Told which category of the market's grid was tapped.
class JobCollectionViewDelegate {
public:
    virtual ~JobCollectionViewDelegate() = default;
    virtual void jobCollectionViewDidSelectIndex(qint64 index) = 0;
};
