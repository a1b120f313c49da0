#pragma once
#include <QWidget>
#include "Modules/Library/LibraryForm.h"
#include "UnaflowCore/store/Binding.h"
#include "UnaflowCore/store/Store.h"
#include "ViewKit/Button.h"
#include "../LibraryFlow.h"
