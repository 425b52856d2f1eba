/*
 * Describes the analysis plan as tables of steps, operations and parameters, and answers questions
 * about them: where a field stands, whether it is active, which rule checks it and which help it
 * shows. The tables refer to each other by position: a parameter holds the index of its operation,
 * and an operation the index of its step. Etapes, Operations and Parametres build their table at
 * the first call and then return the same one. The Index functions turn a code into a position,
 * AideDe uses them to assemble a help text, and PanneauAide keeps the text on show with the key it
 * belongs to.
 */
#include "param_table.h"

#include <algorithm>

namespace param {

// Shared by the help of step C here and by that of the simplified form, so a change shows in both.
// It must stay a constant pointer set from a literal: it then has its value before any run-time
// initialisation starts, and a table in another source file that copies it during its own
// initialisation cannot find it null.
const char* const kAideIdentificateurs =
    "Les différents identificateurs possibles sont :\n\n\n"
    "-  '121', '122', '123', etc.  \n  pour une classification double;\n\n"
    "-  '111', '112', '113', etc.  \n  pour une classification simple sur les u.c.e. ou les u.c.i.;\n\n"
    "-  Une forme réduite ou une variable dans le cas \n   d'un tri-croisé.\n\n\n"
    "Avant de modifier cet indicateur d'analyse, rirazuzer \n"
    "la notice afin de prendre connaissance de certains \ndétails techniques.";

namespace {

using P = PlanAnalyse;

// Help of the check boxes: one-letter keys are the steps, two-character keys the operations.
// AideDe searches this table before the parameters, so a parameter code such as "A11" must not be
// used as a key here, or it would hide that parameter's own help. Each operation needs its entry:
// its code is not a parameter name either, so without one AideDe would return nothing for it.
const AideBoite kAidesBoites[] = {
    {"A", "Etape A : Lecture et calcul des dictionnaires", "Case cochée     : Etape effectuée;",
     "Case décochée : Etape non effectuée.",
     "Opération A1 : Préparation du texte et premier \n                        découpage;\n\n"
     "Opération A2 : Recherche du vocabulaire et \n                        lemmatisation;\n\n"
     "Opération A3 : Calcul du dictionnaire des formes \n                        réduites."},
    {"B", "Etape B : Définition des u.c.e. et classification", "Case cochée     : Etape effectuée;",
     "Case décochée : Etape non effectuée.",
     "Opération B1 : Sélection des u.c.e.;\n\n"
     "Opération B2 : Calcul des tableaux de données(DONN);\n\n"
     "Opération B3 : Classification Descendante Hiérarchique."},
    {"C", "Etape C : Description des classes, A.F.C.", "Case cochée     : Etape effectuée;\n",
     "Case décochée : Etape non effectuée.",
     kAideIdentificateurs},
    {"D", "Etape D : Calculs complémentaires", "Case cochée     : Etape effectuée;",
     "Case décochée : Etape non effectuée.",
     "Opération D1 : Sélection des u.c.e par classe;\n\n"
     "Opération D2 : Recherche des segments répétés \n                        'maximaux';\n\n"
     "Opération D3 : Classification Ascendante Hiérarchique \n                         par classe;\n\n"
     "Opération D4 : Calcul des concordances;\n\n"
     "Opération D5 : Exportation des sous-corpus associés \n                        aux classes;"},
    {"A1", "Etape A : Lecture et calcul des dictionnaires", "Opération A1",
     "Préparation du texte et premier découpage",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n\n"
     "Paramètre A11 : Transformation des majuscules en \n                           minuscules;\n\n"
     "Paramètre A12 : Marquage des fins de ligne;\n\n\n"
     "Paramètre A13 : Traitement des lignes 'moins-étoile'\n                           (-*mot)."},
    {"A2", "Etape A : Lecture et calcul des dictionnaires", "Opération A2",
     "Recherche du vocabulaire et lemmatisation",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n\n"
     "Paramètre A21 : Traitement des formes;\n\n"
     "Paramètre A22 : Type de sélection des formes / clé 'X'.\n\n"},
    {"A3", "Etape A : Lecture et calcul des dictionnaires", "Opération A3",
     "Calcul du dictionnaire des formes réduites",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n\n"
     "Paramètre A31 : Fréq. minimale d'une forme analysée;\n\n"
     "Paramètre A32 : Fréq. minimale d'un mot étoilé;\n\n"
     "Paramètre A33 : Fréq. maximale d'une forme analysée.\n\n"},
    {"B1", "Etape B : Définition des u.c.e et classification", "Opération B1", "Sélection des u.c.e.",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n"
     "Paramètre B11 : Numéro d'analyse;\n"
     "Paramètre B12 : Fréq. minimale d'une forme analysée;\n"
     "Paramètre B13 : Fréq. maximale d'une forme analysée;\n"
     "Paramètre B14 : Fréq. minimale d'un mot étoilé;\n"
     "Paramètre B15 : Caractère marquant la fin d'une u.c.e.;\n"
     "Paramètre B16 : Nbre d'occurrences pour définir une \n                           u.c.e.;\n"
     "Paramètre B17 : Nbre minimal de formes pour retenir \n                           une u.c.e..\n"},
    {"B2", "Etape B : Définition des u.c.e. et classification", "Opération B2",
     "Calcul des tableaux DONN soumis à la C.D.H.",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n"
     "Paramètre B21 : Nbre formes analysées / u.c. (DONN.1);\n"
     "Paramètre B22 : Nbre formes analysées / u.c. (DONN.2);\n"
     "Paramètre B23 : Nbre formes analysées / u.c. (DONN.3);\n"
     "Paramètre B24 : Nbre formes analysées / u.c. (DONN.4);\n"
     "Paramètre B25 : Nbre formes analysées / u.c. (DONN.5);\n"
     "Paramètre B26 : Nbre formes analysées / u.c. (DONN.6);\n"
     "Paramètre B27 : Nbre formes analysées / u.c. (DONN.7);\n"
     "Paramètre B28 : Nbre formes analysées / u.c. (DONN.8).\n"},
    {"B3", "Etape B : Définition des u.c.e. et classification", "Opération B3",
     "Classification Descendante Hiérarchique",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n"
     "Paramètre B31 : Nbre de classes terminales par \n                           classification;\n\n"
     "Paramètre B32 : Fréquence minimale d'une forme \n                           analysée.\n"},
    {"C1", "Etape C : Description des classes, A.F.C.", "Opération C1", "Définition des classes retenues",
     "Case cochée     : Etape effectuée;\n"
     "Case décochée : Etape non effectuée.\n\n\n\n"
     "Paramètre C11 : Nbre minimal d'u.c.e. pour retenir une \n                           classe;\n\n"
     "Paramètre C12 : Identificateur du traitement.\n\n"},
    {"C2", "Etape C : Description des classes, A.F.C.", "Opération C2", "Profil des classes",
     "Case cochée   : Etape effectuée;\n"
     "Case décochée : Etape non effectuée.\n\n\n\n"
     "Paramètre C21 : Khi2 minimal pour la sélection d'une \n                          forme;\n\n"
     "Paramètre C22 : Définition de la classe contextuelle \n                          de l'u.c.e..\n\n"},
    {"C3", "Etape C : Description des classes, A.F.C.", "Opération C3",
     "Analyse Factorielle des Correspondances",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n\n"
     "Paramètre C31 : Fréquence d'élimination d'une forme;\n"
     "Paramètre C32 : Fréquence d'élimination d'une classe;\n"
     "Paramètre C33 : Fréquence d'élimination d'un mot étoilé;\n"
     "Paramètre C34 : Représentation des formes sur les \n                           graphiques;\n"
     "Paramètre C35 : Numéro de l'axe horizontal;\n"
     "Paramètre C36 : Numéro de l'axe vertical."},
    {"D1", "Etape D : Calculs complémentaires", "Opération D1", "Sélection des u.c.e. par classe",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n\n"
     "Paramètre D11 : Khi2 minimal pour l'association d'une \n                          classe;\n\n"
     "Paramètre D12 : Nbre minimal de formes marquées pour \n                          la sélection d'une "
     "u.c.e.;\n\n"
     "Paramètre D13 : Valeur minimale de clé pour la sélection \n                          des racines et "
     "des formes associées."},
    {"D2", "Etape D : Calculs complémentaires", "Opération D2", "Recherche des segments répétés 'maximaux'",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n\n"
     "Paramètre D21 : Fréquence minimale d'un couple de \n                           forme retenu.\n\n"},
    {"D3", "Etape D : Calculs complémentaires", "Opération D3",
     "Classification Ascendante Hiérachique par classe",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n\n"
     "Paramètre D31 : Fréquence d'élimination d'une forme;\n\n"
     "Paramètre D32 : Type de sélection des formes réduites;\n\n"
     "Paramètre D33 : Valeur de clé minimale pour la sélection\n                          des formes les "
     "plus fréquentes."},
    {"D4", "Etape D : Calculs complémentaires", "Opération D4", "Calcul des concordances",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n\n"
     "Paramètre D41 : Sélection des u.c.e. pour le calcul \n                          des concordances;\n\n"
     "Paramètre D42 : Valeur de clé minimale pour la sélection \n                          de la forme.\n\n"},
    {"D5", "Etape D : Calculs complémentaires", "Opération D5",
     "Exportation des sous-corpus associés aux classes",
     "Case cochée     : Opération effectuée;\n"
     "Case décochée : Opération non effectuée.\n\n\n\n"
     "Paramètre D51 : Sélection de la classe à exporter;\n\n"
     "Paramètre D52 : Khi2 minimal / la selection des u.c.e.."},
};

// Title of the help of a parameter: the short title of its operation.
const char* const kTitresCourts[kNombreOperations] = {
    "Opération A1 : Préparation, premier découpage",
    "Opération A2 : Vocabulaire, lemmatisation",
    "Opération A3 : Dictionnaire des formes réduites",
    "Opération B1 : Définition et sélection des u.c.e.",
    "Opération B2 : Tableaux soumis à la C.D.H.",
    "Opération B3 : C.D.H.",
    "Opération C1 : Définition des classes retenues",
    "Opération C2 : Profil des classes",
    "Opération C3 : A.F.C.",
    "Opération D1 : Sélection des u.c.e. par classe",
    "Opération D2 : Segments répétés ",
    "Opération D3 : Classification Ascendante",
    "Opération D4 : Calcul des concordances",
    "Opération D5 : Exportation des classes",
};

// The help of the tables DONN.1 to DONN.8 differs only by the table number.
#define AIDE_DONN(k)                                       \
    "Nombre de formes analysées par unité de contexte\n" \
    "(u.c.) dans le tableau DONN." #k                      \
    " soumis à la C.D.H..\n"                              \
    "Valeur comprise entre 0 et 3000.\n\n"                 \
    "0 : DONN." #k                                         \
    " n'est pas calculé;\n\n"                             \
    "1 : L'unité de contexte est l'u.c.e.;\n\n"           \
    "2 : Nombre de formes calculé automatiquement."

// The argument has to be a string literal, because the text is joined by the concatenation of
// adjacent literals: "d'une forme" gives "Fréquence d'élimination d'une forme dans l'analyse",
// followed by the common lines. A variable would not compile.
#define AIDE_FREQ_AFC(quoi)                              \
    "Fréquence d'élimination " quoi                      \
    " dans l'analyse\n"                                  \
    "factorielle des correspondances. Valeur comprise\n" \
    "entre 1 et 9999.\n\n"                               \
    "0 : Valeur calculée automatiquement."

// Only the two texts that are particular to a parameter are kept here. AideDe makes up the two
// title lines itself, from kTitresCourts and from the parameter's name.
struct AideParametre {
    const char* nom;
    const char* sousTitre;
    const char* aide;
};

// Entries are found by name, so their order is free, but each name must be spelt exactly as in
// construireParametres: a parameter without an entry has no help. The ranges quoted are plain text
// and nothing ties them to the rules of the checks, so a bound that changes has to be changed in
// both places.
const AideParametre kAidesParametres[] = {
    {"A11", "Tranformation des majuscules en minuscules",
     "Transformation des majuscules à la lecture du corpus :\n\n"
     "0 : Aucune transformation;\n\n"
     "1 : Transformation des majuscules suivies d'une\n"
     "     minuscule (débuts de phrase, noms propres);\n\n"
     "2 : Transformation de toutes les majuscules\n"
     "     (textes écrits en majuscules)."},
    {"A12", "Marquage des fins de lignes",
     "Marquage de la fin des lignes du corpus :\n\n"
     "0 : La fin de ligne n'est pas marquée;\n\n"
     "1 : Fin de ligne marquée par un point-virgule;\n\n"
     "2 : Fin de ligne marquée par le signe livre (£);\n\n"
     "3 : Fin de ligne marquée par le signe dollar ($)."},
    {"A13", "Traitement des lignes 'moins-étoile'   (-*mot)",
     "Lignes formées d'un signe moins, d'une étoile et\n"
     "d'un mot (-*mot) :\n\n"
     "0 : La ligne ne sépare pas les unités de contexte\n"
     "     initiales (u.c.i.);\n\n"
     "1 : La ligne sépare les u.c.i.."},
    {"A21", "Traitement des formes",
     "Traitement des formes, chaque niveau s'ajoutant au\n"
     "précédent :\n\n"
     "0 : Dictionnaire des formes brutes seulement;\n\n"
     "1 : Reconnaissance des formes usuelles;\n\n"
     "2 : Réduction des formes usuelles (lemmatisation);\n\n"
     "3 : Réduction des autres formes à leur racine."},
    {"A22", "Type de sélection des formes par clé 'X'",
     "Sélection des formes dont la clé catégorielle est X :\n\n"
     "0 : Aucune sélection;\n\n"
     "1 à 9 : Sélection des formes les plus fréquentes."},
    {"A31", "Fréquence minimale d'une forme analysée",
     "Fréquence minimale, en nombre d'occurrences, d'une\n"
     "forme analysée dans l'opération A3 (dictionnaire des\n"
     "formes réduites). Valeur comprise entre 1 et 3000."},
    {"A32", "Fréquence minimale d'un mot étoilé",
     "Fréquence minimale, en nombre d'occurrences, d'un\n"
     "mot étoilé. Valeur comprise entre 1 et 3000."},
    {"A33", "Fréquence maximale d'une forme analysée",
     "Fréquence maximale, en nombre d'occurrences, d'une\n"
     "forme analysée. Valeur comprise entre 0 et 3000.\n\n"
     "0 : Maximum calculé automatiquement;\n\n"
     "n : Un mot de fréquence supérieure ou égale à n\n"
     "     devient illustratif (supplémentaire)."},
    {"B11", "Numéro d'analyse", "Numéro de l'analyse. Valeur comprise entre 0 et 9."},
    {"B12", "Fréquence minimale d'une forme analysée",
     "Fréquence minimale, en nombre d'occurrences, d'une\n"
     "forme analysée dans l'opération B1 (définition et\n"
     "sélection des unités de contexte élémentaires,\n"
     "u.c.e.). Valeur comprise entre 4 et 9999."},
    {"B13", "Fréquence maximale d'une forme analysée",
     "Fréquence maximale, en nombre d'occurrences, d'une\n"
     "forme analysée dans l'opération B1. Valeur comprise\n"
     "entre 1 et 9999.\n\n"
     "0 : Maximum calculé automatiquement."},
    {"B14", "Fréquence minimale d'un mot étoilé",
     "Fréquence minimale, en nombre d'occurrences, d'un\n"
     "mot étoilé dans l'opération B1. Valeur comprise\n"
     "entre 1 et 9999."},
    {"B15", "Caractère marquant la fin d'une u.c.e.",
     "Caractères qui terminent une u.c.e., choisis par un\n"
     "chiffre :\n\n"
     "1 : Dollar, livre, point, point-virgule, point\n"
     "     d'exclamation, point d'interrogation,\n"
     "     deux-points, virgule et blanc;\n\n"
     "2 à 8 : Chaque chiffre retire le dernier caractère\n"
     "     de la liste précédente (2 finit par la virgule,\n"
     "     3 par les deux-points, 4 par le point\n"
     "     d'interrogation, 5 par le point d'exclamation,\n"
     "     6 par le point-virgule, 7 par le point, 8 par\n"
     "     le signe livre);\n\n"
     "9 : Le signe dollar seul."},
    {"B16", "Nombre d'occurrences pour définir une u.c.e.",
     "Longueur d'une u.c.e., en nombre d'occurrences (mots\n"
     "courants). Valeur comprise entre 2 et 1500.\n\n"
     "0 : Longueur calculée automatiquement."},
    {"B17", "Nombre minimal de formes pour retenir une u.c.e.",
     "Nombre minimal de formes qu'une u.c.e. doit contenir\n"
     "pour être retenue. Valeur comprise entre 0 et 3000."},
    {"B21", "Nombre de formes analysées / u.c. pour DONN.1.", AIDE_DONN(1)},
    {"B22", "Nombre de formes analysées / u.c. pour DONN.2.", AIDE_DONN(2)},
    {"B23", "Nombre de formes analysées / u.c. pour DONN.3.", AIDE_DONN(3)},
    {"B24", "Nombre de formes analysées / u.c. pour DONN.4.", AIDE_DONN(4)},
    {"B25", "Nombre de formes analysées / u.c. pour DONN.5.", AIDE_DONN(5)},
    {"B26", "Nombre de formes analysées / u.c. pour DONN.6.", AIDE_DONN(6)},
    {"B27", "Nombre de formes analysées / u.c. pour DONN.7.", AIDE_DONN(7)},
    {"B28", "Nombre de formes analysées / u.c. pour DONN.8.", AIDE_DONN(8)},
    {"B31", "Nombre de classes terminales par classification",
     "Nombre de classes terminales de chaque\n"
     "classification descendante. Valeur comprise entre\n"
     "2 et 15."},
    {"B32", "Fréquence minimale d'une forme analysée",
     "Fréquence minimale, en nombre d'occurrences, d'une\n"
     "forme analysée dans l'opération B3 (classification\n"
     "descendante). Valeur comprise entre 4 et 3000."},
    {"C11", "Nombre minimal d'u.c.e. pour retenir une classe",
     "Nombre minimal d'u.c.e. d'une classe pour que la\n"
     "classe soit retenue. Valeur comprise entre 1 et 9999.\n\n"
     "0 : Nombre calculé automatiquement."},
    {"C12", "Identificateur du traitement",
     "Identificateur du traitement, un texte :\n\n"
     "- Trois chiffres : le numéro du premier tableau DONN\n"
     "  classé, celui du second et le numéro de l'analyse\n"
     "  (par exemple 121);\n\n"
     "- Pour un tri-croisé : une forme réduite ou un mot\n"
     "  étoilé.\n\n"
     "L'aide de l'étape C liste les identificateurs usuels."},
    {"C21", "Khi2 d'association minimal pour la sélection d'une forme",
     "Khi2 d'association minimal pour qu'une forme soit\n"
     "retenue dans le profil d'une classe.\n\n"
     "0 : Valeur calculée automatiquement."},
    {"C22", "Définition de la classe contextuelle de l'u.c.e.",
     "Définition de la classe contextuelle d'une u.c.e. :\n\n"
     "1 : Classement contextuel;\n\n"
     "2 : Validation du classement de la classification\n"
     "     d'origine."},
    {"C31", "Fréquence d'élimination d'une forme", AIDE_FREQ_AFC("d'une forme")},
    {"C32", "Fréquence d'élimination d'une classe", AIDE_FREQ_AFC("d'une classe")},
    {"C33", "Fréquence d'élimination d'un mot étoilé", AIDE_FREQ_AFC("d'un mot étoilé")},
    {"C34", "Représentation des formes sur les graphiques",
     "Formes représentées sur les graphiques de l'A.F.C. :\n\n"
     "1 : Représentation partielle, les seules formes\n"
     "     dont la clé catégorielle est valuée;\n\n"
     "2 : Représentation complète, lorsque moins de 500\n"
     "     formes sont analysées."},
    {"C35", "Numéro de l'axe horizontal",
     "Numéro du facteur porté par l'axe horizontal.\n"
     "Valeur comprise entre 1 et la valeur de C36."},
    {"C36", "Numéro de l'axe vertical",
     "Numéro du facteur porté par l'axe vertical. Valeur\n"
     "strictement inférieure au nombre de classes."},
    {"D11", "Khi2 d'association minimal pour l'association d'une \nclasse",
     "Khi2 d'association minimal avec une classe, pour la\n"
     "sélection des u.c.e. de chaque classe.\n\n"
     "0 : Valeur calculée automatiquement."},
    {"D12", "Nombre minimal de formes marquées pour la sélection \nd'une u.c.e.",
     "Nombre minimal de formes marquées qu'une u.c.e.\n"
     "doit contenir pour être sélectionnée. Valeur\n"
     "comprise entre 0 et 9999."},
    {"D13", "Valeur minimale de clé pour la sélection des racines\net des formes associées",
     "Valeur minimale de clé catégorielle pour la sélection\n"
     "des racines et des formes associées. Valeur\n"
     "comprise entre 0 et 9."},
    {"D21", "Fréquence minimale d'un couple de forme retenu",
     "Fréquence minimale d'un couple de formes retenu\n"
     "dans la recherche des segments répétés. Valeur\n"
     "comprise entre 0 et 9.\n\n"
     "0 : Valeur calculée automatiquement."},
    {"D31", "Fréquence d'élimination d'une forme",
     "Fréquence d'élimination d'une forme dans la\n"
     "classification ascendante de chaque classe. Valeur\n"
     "comprise entre 0 et 9999.\n\n"
     "0 : Valeur calculée automatiquement."},
    {"D32", "Type de sélection des formes réduites",
     "Formes réduites retenues par la classification\n"
     "ascendante, un caractère :\n\n"
     "a : Les formes analysées seulement;\n\n"
     "r : Les formes supplémentaires seulement;\n\n"
     "+ : Les formes analysées et supplémentaires."},
    {"D33", "Valeur de clé minimale pour la sélection\ndes formes les plus fréquentes",
     "Valeur minimale de clé catégorielle pour la sélection\n"
     "des formes les plus fréquentes. Valeur comprise\n"
     "entre 0 et 9."},
    {"D41", "Sélection de u.c.e. pour le calcul de concordances",
     "U.c.e. sur lesquelles portent les concordances :\n\n"
     "0 : Toutes les u.c.e. du corpus;\n\n"
     "1 : Les seules u.c.e. de la classe du mot retenu."},
    {"D42", "Valeur de clé minimale pour la sélection de la forme",
     "Valeur minimale de clé catégorielle pour la sélection\n"
     "de la forme dans l'opération D4 (concordances).\n"
     "Valeur comprise entre 0 et 9.\n\n"
     "-n : Seuil calculé à partir de la plus forte valeur\n"
     "     de clé de la classe."},
    {"D51", "Sélection de la classe à exporter",
     "Classe exportée comme sous-corpus :\n\n"
     "0 : Toutes les u.c.e., chacune précédée de son\n"
     "     numéro de classe;\n\n"
     "n : Les u.c.e. de la classe n, séparées par le signe\n"
     "     dollar;\n\n"
     "-n : Les u.c.e. de la classe n, séparées par le\n"
     "     signe dollar et précédées de leur numéro."},
    {"D52", "Khi2 minimal pour la sélection des u.c.e.",
     "Khi2 minimal pour la sélection des u.c.e.\n"
     "exportées. Valeur comprise entre 0 et 9999."},
};

#undef AIDE_DONN
#undef AIDE_FREQ_AFC

// Rules of the checks. `F` marks the fields also checked while typing.
constexpr bool F = true;
// Some values cannot be judged before they are complete. B12 must be at least 4, yet typing 12
// begins with a 1, which a check at each keystroke would find too low; B31, from 2 to 15, has the
// same trouble with 15. The minus sign that may open D42 or D51 is not a number by itself either.
constexpr bool S = false;  // checked on leaving only

// Rule for a field that takes one of a few listed values. They are given as strings, so the same
// builder serves the digits of A12 ("0" to "3") and the signs of D32 ("a", "r", "+"). The way of
// reading stays at the default of Regle; a caller that needs another sets it afterwards, as D32
// does.
Regle ensemble(bool frappe, Mot mot, std::vector<std::string> valeurs) {
    Regle r;
    r.surFrappe = frappe;
    r.mot = mot;
    r.ensemble = std::move(valeurs);
    return r;
}
// Rule without list or limits: it only says when to check, which word the messages use and how the
// text is read. A22, B11 and B15 use it for a digit, C12 for free text, D42 and D51 for a decimal
// that may carry a minus sign. It is also the base on which bornes builds.
Regle libre(bool frappe, Mot mot, Lecture lecture = Lecture::Entier) {
    Regle r;
    r.surFrappe = frappe;
    r.lecture = lecture;
    r.mot = mot;
    return r;
}
// Adds limits to a free rule. Either end may be left open with std::nullopt: A33 has no lower
// limit, and then takes Sans as its low message, while C35, C36 and D11 have no upper one. The
// limits are doubles because the same rule serves whole numbers and the decimals of C21, D11 and
// D52. `messageBas` selects the wording for a value that is too low and does not move the limit:
// B17 and B16 both have 0 as `bas`, with different wordings.
Regle bornes(bool frappe, Mot mot, std::optional<double> bas, MessageBas messageBas,
             std::optional<double> haut, Lecture lecture = Lecture::Entier) {
    Regle r = libre(frappe, mot, lecture);
    r.bas = bas;
    r.messageBas = messageBas;
    r.haut = haut;
    return r;
}

// Describes a parameter that the plan stores as an int. The pointer to the string member is left
// null; entier and texte each fill one of the two, so the one that is set tells how the value is
// stored.
Parametre entier(const char* nom, int op, int rang, int largeur, int P::*m, Regle r) {
    return Parametre{nom, op, rang, largeur, m, nullptr, std::move(r)};
}
// The counterpart for a parameter that the plan stores as a string, with the int pointer null. It
// serves values that an int could not hold as written, such as "3.8" for C21, "+" for D32 or an
// identifier for C12.
Parametre texte(const char* nom, int op, int rang, int largeur, std::string P::*m, Regle r) {
    return Parametre{nom, op, rang, largeur, nullptr, m, std::move(r)};
}

// Builds the parameter table, once, for Parametres. In each row the first number is the index of
// the operation in Operations() and the second the rank of the field on that operation's line,
// counted from 0: B16 has 3 and 5, the sixth field of B1. An operation inserted before others
// shifts the numbers of all the rows that follow it. The two `using enum` lines allow the short
// names in the rows, which means that Mot and MessageBas may not have an enumerator name in
// common.
std::vector<Parametre> construireParametres() {
    using enum Mot;
    using enum MessageBas;
    // Common to B21 to B28, the unit lengths of the eight tables. The upper limit has to let 3000
    // through, since that is the value the simplified form writes into B21 for a simple
    // classification on the u.c.i.
    const Regle frequenceB2 = bornes(F, Nombre, 0, SuperieurAZero, 3000);
    // Shared by C11, C31, C32, C33 and D12. D31 has the same limits but is written out in its row,
    // because its messages use another word.
    const Regle de0a9999 = bornes(F, Nombre, 0, AuMoins, 9999);
    // Shared by D13, D21 and D33, each a single digit from 0 to 9.
    const Regle chiffre0a9 = bornes(F, Chiffre, 0, AuMoins, 9);
    // The position of a row is the parameter's index, which IndexParametre returns and
    // ActivationDe uses to fill its flags. Activation::parametres must therefore have a place for
    // each row, and adding a parameter may call for a larger array as well as a help entry in
    // kAidesParametres.
    return {
        entier("A11", 0, 0, 1, &P::A11, ensemble(F, Chiffre, {"0", "1", "2"})),
        entier("A12", 0, 1, 1, &P::A12, ensemble(F, Chiffre, {"0", "1", "2", "3"})),
        entier("A13", 0, 2, 1, &P::A13, ensemble(F, Chiffre, {"0", "1"})),
        entier("A21", 1, 0, 1, &P::A21, ensemble(F, Chiffre, {"0", "1", "2", "3"})),
        entier("A22", 1, 1, 1, &P::A22, libre(F, Chiffre)),
        entier("A31", 2, 0, 4, &P::A31, bornes(F, Nombre, 1, SuperieurAZero, 3000)),
        entier("A32", 2, 1, 4, &P::A32, bornes(F, Nombre, 1, SuperieurAZero, 3000)),
        entier("A33", 2, 2, 4, &P::A33, bornes(F, Nombre, std::nullopt, Sans, 3000)),
        entier("B11", 3, 0, 1, &P::B11, libre(F, Chiffre)),
        entier("B12", 3, 1, 4, &P::B12, bornes(S, Nombre, 4, AuMoins, 9999)),
        entier("B13", 3, 2, 4, &P::B13, bornes(F, Nombre, 0, PositifOuNul, 9999)),
        entier("B14", 3, 3, 4, &P::B14, bornes(F, Nombre, 1, SuperieurAZero, 9999)),
        entier("B15", 3, 4, 1, &P::B15, libre(F, Chiffre)),
        entier("B16", 3, 5, 4, &P::B16, bornes(F, Nombre, 0, AuMoins, 1500)),
        entier("B17", 3, 6, 4, &P::B17, bornes(F, Nombre, 0, SuperieurAZero, 3000)),
        entier("B21", 4, 0, 4, &P::B21, frequenceB2),
        entier("B22", 4, 1, 4, &P::B22, frequenceB2),
        entier("B23", 4, 2, 4, &P::B23, frequenceB2),
        entier("B24", 4, 3, 4, &P::B24, frequenceB2),
        entier("B25", 4, 4, 4, &P::B25, frequenceB2),
        entier("B26", 4, 5, 4, &P::B26, frequenceB2),
        entier("B27", 4, 6, 4, &P::B27, frequenceB2),
        entier("B28", 4, 7, 4, &P::B28, frequenceB2),
        entier("B31", 5, 0, 2, &P::B31, bornes(S, Nombre, 2, AuMoins, 15)),
        entier("B32", 5, 1, 4, &P::B32, bornes(S, Nombre, 4, AuMoins, 3000)),
        // The upper limit of C11 is the 9999 that its help states.
        entier("C11", 6, 0, 4, &P::C11, de0a9999),
        texte("C12", 6, 1, 0, &P::C12, libre(S, Aucun, Lecture::Texte)),
        texte("C21", 7, 0, 4, &P::C21, bornes(S, Nombre, 0, AuMoins, 9999, Lecture::DecimalSansBlancs)),
        entier("C22", 7, 1, 1, &P::C22, ensemble(F, Nombre, {"1", "2"})),
        entier("C31", 8, 0, 4, &P::C31, de0a9999),
        entier("C32", 8, 1, 4, &P::C32, de0a9999),
        entier("C33", 8, 2, 4, &P::C33, de0a9999),
        entier("C34", 8, 3, 1, &P::C34, ensemble(F, Nombre, {"1", "2"})),
        entier("C35", 8, 4, 1, &P::C35, bornes(F, Chiffre, 0, AuMoins, std::nullopt)),
        entier("C36", 8, 5, 1, &P::C36, bornes(F, Chiffre, 0, AuMoins, std::nullopt)),
        texte("D11", 9, 0, 4, &P::D11, bornes(S, Nombre, 0, AuMoins, std::nullopt, Lecture::Decimal)),
        entier("D12", 9, 1, 4, &P::D12, de0a9999),
        entier("D13", 9, 2, 1, &P::D13, chiffre0a9),
        entier("D21", 10, 0, 1, &P::D21, chiffre0a9),
        entier("D31", 11, 0, 4, &P::D31, bornes(F, Chiffre, 0, AuMoins, 9999)),
        texte("D32", 11, 1, 1, &P::D32,
              [] {
                  // D32 takes a sign and not a number, and ensemble does not set the way of
                  // reading, so the rule is completed here. The lambda is called on the spot,
                  // which keeps this one exception inside its row.
                  Regle r = ensemble(S, Aucun, {"a", "r", "+"});
                  r.lecture = Lecture::Lettre;
                  return r;
              }()),
        entier("D33", 11, 2, 1, &P::D33, chiffre0a9),
        entier("D41", 12, 0, 1, &P::D41, ensemble(F, Chiffre, {"0", "1"})),
        texte("D42", 12, 1, 2, &P::D42, libre(S, Chiffre, Lecture::Decimal)),
        texte("D51", 13, 0, 2, &P::D51, libre(S, Chiffre, Lecture::Decimal)),
        // The upper limit of D52 is the 9999 that its help states.
        texte("D52", 13, 1, 4, &P::D52, bornes(S, Chiffre, 0, AuMoins, 9999, Lecture::Decimal)),
    };
}

// Compares the characters, not the addresses, so any view of the name will do. The pointer
// returned leads into a constant table and stays valid for the whole run; an unknown name gives
// nullptr, which AideDe turns into no help.
const AideParametre* aideParametre(std::string_view nom) {
    for (const auto& a : kAidesParametres) {
        if (nom == a.nom) return &a;
    }
    return nullptr;
}

}  // namespace

// The order A, B, C, D fixes the indices 0 to 3 that the rows of Operations() refer to and that
// the `etapes` flags of ActivationDe follow. Reordering the steps means renumbering the
// operations.
const std::array<Etape, kNombreEtapes>& Etapes() {
    // A local static is built at the first call, so the table is ready even for a caller that runs
    // during the initialisation of another source file. The outer braces belong to std::array, the
    // inner ones to the array it contains.
    static const std::array<Etape, kNombreEtapes> etapes = {{
        {"A", "Etape A : Lecture du texte et calcul des dictionnaires", &P::EtapeA, 120, 64, 329, 25},
        {"B", "Etape B : Définition des u.c.e. et classification", &P::EtapeB, 120, 160, 289, 33},
        {"C", "Etape C : Définition et description des classes, A.F.C.", &P::EtapeC, 120, 264, 337, 17},
        {"D", "Etape D : Calculs complémentaires", &P::EtapeD, 120, 355, 225, 25},
    }};
    return etapes;
}

// The second value of a row is the index of its step: "B2", at position 4, has 1, which is step B.
// The position itself is used in three other places, which must follow any change of order: the
// operation numbers in construireParametres, the titles of kTitresCourts, and the `operations`
// flags given to ActivationDe.
const std::array<Operation, kNombreOperations>& Operations() {
    static const std::array<Operation, kNombreOperations> operations = {{
        {"A1", 0, "A1 : ", &P::OperationA1, 92, 96},
        {"A2", 0, "A2 :", &P::OperationA2, 117, 116},
        {"A3", 0, "A3 : ", &P::OperationA3, 138, 136},
        {"B1", 1, "B1 :", &P::OperationB1, 192, 192},
        {"B2", 1, "B2 : ", &P::OperationB2, 213, 212},
        {"B3", 1, "B3 : ", &P::OperationB3, 233, 232},
        {"C1", 2, "C1 : ", &P::OperationC1, 288, 288},
        {"C2", 2, "C2 : ", &P::OperationC2, 309, 308},
        {"C3", 2, "C3 : ", &P::OperationC3, 330, 328},
        {"D1", 3, "D1 : ", &P::OperationD1, 384, 384},
        {"D2", 3, "D2 : ", &P::OperationD2, 405, 404},
        {"D3", 3, "D3 :  ", &P::OperationD3, 426, 424},
        {"D4", 3, "D4 : ", &P::OperationD4, 446, 444},
        {"D5", 3, "D5 : ", &P::OperationD5, 466, 464},
    }};
    return operations;
}

// The vector is constant and never grows after its construction, so references to its elements and
// the indices of IndexParametre hold for the rest of the run. Building it on demand also lets its
// rules, which contain strings and vectors, be used during the initialisation of other source
// files.
const std::vector<Parametre>& Parametres() {
    static const std::vector<Parametre> parametres = construireParametres();
    return parametres;
}

// Exact, case-sensitive search: "B16" gives 13, while "b16" and the operation code "B1" give -1. A
// caller with a name from outside must test for -1 before indexing, as AideDe does. VerifierB16
// indexes directly with the fixed name "B16", so that row must keep its name.
int IndexParametre(std::string_view nom) {
    const auto& ps = Parametres();
    for (std::size_t i = 0; i < ps.size(); ++i) {
        if (nom == ps[i].nom) return static_cast<int>(i);
    }
    return -1;
}

// Searches the bare code and not the label shown on the form: "B2" gives 4, "B2 : " gives -1.
int IndexOperation(std::string_view code) {
    const auto& os = Operations();
    for (std::size_t i = 0; i < os.size(); ++i) {
        if (code == os[i].code) return static_cast<int>(i);
    }
    return -1;
}

// Takes the one-letter code of a step: "C" gives 2, and an operation code such as "C1" gives -1.
int IndexEtape(std::string_view code) {
    const auto& es = Etapes();
    for (std::size_t i = 0; i < es.size(); ++i) {
        if (code == es[i].code) return static_cast<int>(i);
    }
    return -1;
}

// Fields of an operation stand side by side, 35 apart and 33 wide, which leaves a gap of 2. B16,
// of rank 5, starts at 192 + 35 * 5 = 367. All the fields of one operation share the height given
// by its row in Operations().
Place PlaceDuChamp(const Parametre& p) {
    // C12 holds an identifier or a word and needs more room. Starting at 192 + 35 = 227, it
    // extends to 400 and covers the places of the ranks after it, so it has to remain the last
    // field of its operation.
    const int largeur = std::string_view(p.nom) == "C12" ? 173 : 33;
    return {192 + 35 * p.rang, Operations()[static_cast<std::size_t>(p.operation)].hautChamps, largeur, 18};
}

// Works out what can be used from the ticks alone. With step B and operation B1 ticked but B2 not,
// the boxes B1, B2 and B3 are all active, and so are the fields B11 to B17, but not B21 to B28.
// Unticking step B makes all of these inactive. The ticks are only read, so those of the
// operations are not lost and count again as soon as the step is ticked.
Activation ActivationDe(const std::array<bool, kNombreEtapes>& etapes,
                        const std::array<bool, kNombreOperations>& operations) {
    Activation a;
    // An operation's box depends on its step only, not on its own tick; otherwise an unticked box
    // could never be ticked again. This loop has to come first, because the next one reads its
    // results.
    for (std::size_t o = 0; o < operations.size(); ++o) {
        a.operations[o] = etapes[static_cast<std::size_t>(Operations()[o].etape)];
    }
    const auto& ps = Parametres();
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const auto o = static_cast<std::size_t>(ps[i].operation);
        // Both conditions are needed: an operation may still be ticked under a step that is not.
        a.parametres[i] = a.operations[o] && operations[o];
    }
    return a;
}

// Tries the boxes first, then the parameters. For "B16" the boxes have nothing; the parameter
// belongs to operation 3, so the title is "Opération B1 : Définition et sélection des u.c.e.", the
// second line "Paramètre B16", and the rest comes from kAidesParametres. A key found in neither
// table gives nothing.
std::optional<TexteAide> AideDe(std::string_view cle) {
    if (const AideBoite* b = AideDansTable(kAidesBoites, cle)) {
        // The length of the key is enough to tell an operation ("A1") from a step ("A"), since
        // kAidesBoites has no other kinds of key. A step code of two characters would break this.
        const bool operation = cle.size() == 2;
        return TexteAide{b->titre, b->titre2, b->sousTitre, b->aide, true, operation};
    }
    const int i = IndexParametre(cle);
    if (i < 0) return std::nullopt;
    // A known parameter can still lack a help entry, as the two tables are separate lists; it is
    // then treated like an unknown key.
    const AideParametre* a = aideParametre(cle);
    if (!a) return std::nullopt;
    const Parametre& p = Parametres()[static_cast<std::size_t>(i)];
    return TexteAide{
        kTitresCourts[p.operation], std::string("Paramètre ") + p.nom, a->sousTitre, a->aide, false, false};
}

// The text is looked up before anything is changed, so a press on a control without help leaves
// the panel with its present text and state. The key is copied into a string of its own, because
// the view may refer to characters that do not outlive the call.
void PanneauAide::boutonDroit(std::string_view cleControle) {
    auto t = AideDe(cleControle);
    if (!t) return;
    cle = std::string(cleControle);
    visible = true;
    texte = *t;
}

// Entering the control whose help is on show keeps the panel open; any other control hides it,
// without the exceptions of the simplified form. The key and the text are kept, but coming back to
// the first control does not reopen the panel: only boutonDroit makes it visible.
void PanneauAide::entree(std::string_view cleControle) {
    if (cle != cleControle) visible = false;
}

// Hides the panel as well as emptying it, unlike clicFond of the simplified form, which leaves
// `visible` as it is.
void PanneauAide::clicFond() {
    cle.clear();
    visible = false;
    texte = {};
}

// Forgets the key and hides the panel but leaves the old text in place. It does not come back by
// itself: `visible` is set again only by boutonDroit, which replaces the text in the same call.
void PanneauAide::chargement() {
    cle.clear();
    visible = false;
}

}  // namespace param
