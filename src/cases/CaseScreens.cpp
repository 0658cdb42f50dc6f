/*
 * Gives the three screen interfaces their out-of-line virtual destructors.
 */
#include "cases/CaseScreens.h"

TaskDetailScreen::~TaskDetailScreen() = default;

WorkOrderScreen::~WorkOrderScreen() = default;

ReviewDetailScreen::~ReviewDetailScreen() = default;
