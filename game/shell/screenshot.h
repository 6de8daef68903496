/*
 * Declares saveScreenshot, which takes the name of the file to write.
 */
#pragma once
void saveScreenshot(const char *fileName);
