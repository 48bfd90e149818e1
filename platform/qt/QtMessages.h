#pragma once
// Message boxes over QMessageBox: sets ErrorBoxHandler and NoticeHandler.

void InstallQtMessageBoxes();
