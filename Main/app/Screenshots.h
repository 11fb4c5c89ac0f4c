// Developer aid for the documentation's pictures: SARVODAN_SCREENSHOT=<file.png> saves the main
// window shortly after start-up and ends the program. With SARVODAN_SCREENSHOT_PAGES=1 it then
// selects the phone, iPod, handheld console and games console targets in turn and saves each as
// <file>-<page>.png beside the first picture. With SARVODAN_SCREENSHOT_TRANSFER=<media file> that
// file is first queued from the computer to the computer target, so the picture shows the
// status panel of a running transfer.
#pragma once

class QWidget;
class CQuenlixDoc;

void ScheduleScreenshots(QWidget& window, CQuenlixDoc& doc);
