#include "cases/CaseScreens.h"

TaskDetailScreen::~TaskDetailScreen() = default;

WorkOrderScreen::~WorkOrderScreen() = default;
