#include "Modules/Library/UI/LibraryComponent.h"
#include <QtGui/QPainter>
# include "UnaflowCore/store/useStore.h"
