/*
 * Keeps a done flag for each authored task in the settings store, under a key built from the
 * task's list index, so reordering the list would hand saved flags to other tasks.
 */
#include "game/flow/TaskManager.h"

#include "engine/storage/Settings.h"

void TaskManager::OnFirstEnable() {
    taskType = TASK_TYPE::TASK_NONE;
    Load();
}

const TaskDescr* TaskManager::CurrentTask() const {
    if (currentId < 0 || static_cast<size_t>(currentId) >= taskList.size()) return nullptr;
    return &taskList[static_cast<size_t>(currentId)];
}

void TaskManager::ChallengeDone(int score) {
    if (currentId < 0 || static_cast<size_t>(currentId) >= taskList.size()) return;
    TaskDescr& task = taskList[static_cast<size_t>(currentId)];
    // A target of 0 is met by a score of 0 or more.
    if (score < task.value) return;
    task.isDone = true;
    Save();
}

void TaskManager::Save() const {
    for (size_t i = 0; i < taskList.size(); ++i) {
        rf::Settings::SetInt("taskDone" + std::to_string(i), taskList[i].isDone ? 1 : 0);
    }
}

void TaskManager::Load() {
    for (size_t i = 0; i < taskList.size(); ++i) {
        taskList[i].isDone = rf::Settings::GetInt("taskDone" + std::to_string(i)) == 1;
    }
}
