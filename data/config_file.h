#pragma once
// torvan.cfg in the current directory, between portIndex and lastEditedFile and the disk.

constexpr const char CONFIG_FILE_NAME[] = "torvan.cfg";

// Returns 1 when the file did not exist: COM1 is then chosen and the file written at
// once, and the caller runs the port selection. Otherwise applies the port read with
// setPort() and returns 0.
int readConfigFile();
// Replaces the file atomically; a failed write is silent and leaves the old file.
void writeConfigFile();
