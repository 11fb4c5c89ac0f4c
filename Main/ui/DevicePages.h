// Gives the devices that have a page window here their page; the others keep an empty one.
#pragma once

class CQuenlixDoc;

void AttachDevicePages(CQuenlixDoc& doc);
