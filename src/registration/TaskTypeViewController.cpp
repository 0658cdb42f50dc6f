/*
 * A tapped category's Id becomes the identity model's skuList and is sent; taps with no category,
 * or during a send, are ignored. The to-do step comes next.
 */
#include "registration/TaskTypeViewController.h"

#include "registration/ToDoViewController.h"
#include "shell/IdentityModel.h"

void TaskTypeViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    const std::shared_ptr<MasterBusinessModel> category = categoryAt(indexPath);
    if (!category || isSending()) return;
    identityModel()->setSkuList(category->Id);
    callUpdateIdentityInfo("skuList", identityModel()->skuList());
}

ViewController* TaskTypeViewController::makeNextStep() {
    return new ToDoViewController();
}
