#pragma once

// Every identifier enumeration at once.
#include "AccessibilityIds/AccessibilityId.h"
#include "AccessibilityIds/Cases.h"
#include "AccessibilityIds/EditEmail.h"
#include "AccessibilityIds/EditName.h"
#include "AccessibilityIds/EditPassword.h"
#include "AccessibilityIds/ForgotPassword.h"
#include "AccessibilityIds/GenerateCaptions.h"
#include "AccessibilityIds/Header.h"
#include "AccessibilityIds/PluginMedia.h"
#include "AccessibilityIds/PluginWidgets.h"
#include "AccessibilityIds/Screens.h"
#include "AccessibilityIds/SideBar.h"
#include "AccessibilityIds/SignIn.h"
#include "AccessibilityIds/SignUp.h"
#include "AccessibilityIds/UserProfile.h"
#include "AccessibilityIds/ViewIdentifiers.h"
