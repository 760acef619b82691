// Everything a program of the framework uses.
#pragma once

#include "platform/constants.h"
#include "platform/framework/cdc.h"
#include "platform/framework/cdialog.h"
#include "platform/framework/cfont.h"
#include "platform/framework/cmenu.h"
#include "platform/framework/cstring.h"
#include "platform/framework/cwinapp.h"
#include "platform/framework/cwnd.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/message_map.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
