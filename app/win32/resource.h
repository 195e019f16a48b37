// Resource numbers shared by the resource script and the window.
#pragma once

#define IDI_APPICON 1
#define IDC_POINTINGHAND 2
