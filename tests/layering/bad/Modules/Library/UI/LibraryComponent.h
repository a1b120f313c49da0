#pragma once
#include <QWidget>
#include "Modules/Library/LibraryForm.h"
#include "UnaflowCore/Binding.h"
#include "UnaflowCore/Store.h"
#include "ViewKit/Button.h"
#include "../LibraryFlow.h"
