// Constants of this build of the application, sent to the services and shown to the player.
#pragma once

// Compared with the version limits of the log-in answer.
inline constexpr int APP_VERSION = 376;
inline constexpr int DEVICE_TYPE = 1;
inline constexpr const char* APP_VERSION_TEXT = "3.7.6";
