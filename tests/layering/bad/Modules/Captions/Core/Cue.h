#pragma once
#include "API/Client.h"
#include <QtGui>
#include "Modules/Captions/Core/Subtitles.h"
#include "Modules/Captions/UI/CaptionsComponent.h"
