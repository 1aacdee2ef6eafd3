#pragma once
// The texts the exchanges report; lines are separated by '\n'.

constexpr const char* msgCommunicationError = "Communication error !\nCheck the connect !";
constexpr const char* msgDownloadOk = "Download OK.";
constexpr const char* msgEepromWriteError = "EEPROM write error !";
