// The makers of the views that describe the classes: significant presences
// and absences, characteristic u.c.e., categorical keys, repeated segments.
#pragma once

class Session;

void enregistrerVuesClasses(Session& session);
