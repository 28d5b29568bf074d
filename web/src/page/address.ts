// Files the user opens, and the view kept in the page's address (a reload or a link shows the same).

import { isJapanese, t } from '../words';

import { clearResults, showProblem, update, words } from '../main';
import { $, largestFile, source, state } from './state';

// The bundled examples, by their names under the examples folder.
declare const EXAMPLES: Record<string, string>;

// A file larger than the page takes is refused before it is read.
export function tooLarge(file: File): boolean {
    if (file.size <= largestFile)
        return false;
    const message = t('%1 is larger than the page takes (%2 MB); the desktop explorer and tolvane-cli read it.', file.name, largestFile / 1024 / 1024);
    showProblem(message);
    clearResults(message);
    return true;
}

export async function openGraph(file: File): Promise<void> {
    if (tooLarge(file))
        return;
    state.graphFile = { name: file.name, text: await file.text() };
    state.clicked.clear();
    $<HTMLSelectElement>('family').value = 'file';
    state.lessonExact = false;
    update();
}

export async function open(file: File): Promise<void> {
    if (tooLarge(file))
        return;
    state.fileText = await file.text();
    state.fileName = file.name;
    $<HTMLInputElement>('source-file').checked = true;
    $('file-name').textContent = file.name;
    state.lessonExact = false;
    update();
}

// The view in the page's address (after '#'), so that a reload, a bookmark
// or a link sent to a class shows the same: the language, the lesson view
// or every control's value, and the example file in use. A file of the
// user's own is not in it (it never leaves their machine).
export function viewControls(): Array<HTMLInputElement | HTMLSelectElement> {
    return Array.from(document.querySelectorAll<HTMLInputElement | HTMLSelectElement>('#controls input[id], #controls select[id], #speed'))
        .filter((element) => element.type !== 'file' && element.type !== 'radio' && element.id !== 'example' && element.id !== 'seed-node');
}

export function saveView(): void {
    const params = new URLSearchParams();
    params.set('lang', isJapanese() ? 'ja' : 'en');
    if (state.lesson && state.lessons && state.lessonExact) {
        params.set('lesson', `${state.lessons[state.lesson.index].key}:${state.lesson.step}`);
    } else {
        params.set('source', source());
        if (state.fileName !== undefined && EXAMPLES[state.fileName] === state.fileText)
            params.set('data', state.fileName);
        if (state.graphFile && EXAMPLES['graphs/' + state.graphFile.name] === state.graphFile.text)
            params.set('graph', state.graphFile.name);
        for (const element of viewControls())
            params.set(element.id, element.value);
        if (state.clicked.size)
            params.set('clicked', [...state.clicked].sort((a, b) => a - b).join(','));
    }
    history.replaceState(null, '', '#' + params.toString());
    try {
        localStorage.setItem('tolvane-language', isJapanese() ? 'ja' : 'en');
    } catch {
        // A page from a folder may have no storage: the address keeps it.
    }
}

// The view the address holds; the lesson to show, if it names one.
export function restoreView(): { key: string; step: number } | undefined {
    const params = new URLSearchParams(location.hash.slice(1));
    const lesson = params.get('lesson');
    if (lesson) {
        const [key, step] = lesson.split(':');
        return { key, step: Number(step) || 0 };
    }
    if (!params.has('source'))
        return undefined;
    // The distributions' kinds first: they name the boxes of their numbers.
    for (const id of ['entry-kind', 'exit-kind', 'family', 'seed-kind']) {
        const value = params.get(id);
        const box = document.getElementById(id) as HTMLSelectElement | null;
        if (value !== null && box && Array.from(box.options).some((option) => option.value === value))
            box.value = value;
    }
    words();
    for (const element of viewControls()) {
        const value = params.get(element.id);
        if (value === null)
            continue;
        if (element instanceof HTMLSelectElement && !Array.from(element.options).some((option) => option.value === value))
            continue;
        element.value = value;
        if (element.id.match(/-p\d$/))
            element.dispatchEvent(new Event('input'));
    }
    const from = params.get('source');
    const radio = document.getElementById(`source-${from}`) as HTMLInputElement | null;
    if (radio)
        radio.checked = true;
    const data = params.get('data');
    if (data !== null && EXAMPLES[data] !== undefined) {
        state.fileText = EXAMPLES[data];
        state.fileName = data;
        $('file-name').textContent = data;
    }
    const graph = params.get('graph');
    if (graph !== null && EXAMPLES['graphs/' + graph] !== undefined)
        state.graphFile = { name: graph, text: EXAMPLES['graphs/' + graph] };
    for (const node of (params.get('clicked') ?? '').split(','))
        if (/^\d+$/.test(node))
            state.clicked.add(Number(node));
    return undefined;
}

export function startLanguage(): boolean {
    const said = new URLSearchParams(location.hash.slice(1)).get('lang');
    if (said === 'ja' || said === 'en')
        return said === 'ja';
    try {
        const kept = localStorage.getItem('tolvane-language');
        if (kept === 'ja' || kept === 'en')
            return kept === 'ja';
    } catch {
        // No storage: the browser's language.
    }
    return navigator.language.startsWith('ja');
}
