#include "Modules/Library/UI/LibraryComponent.h"
#include <QtGui/QPainter>
# include "UnaflowCore/useStore.h"
