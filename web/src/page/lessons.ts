// The lessons: the desktop explorer's, from the same code, each view put into the controls.

import { LessonStep } from '../model';
import { isJapanese, t } from '../words';

import { setDistribution } from './forms';
import { update, words } from '../main';
import { manyCrowds } from './many';
import { $, state } from './state';

// The bundled examples, by their names under the examples folder.
declare const EXAMPLES: Record<string, string>;

// The lessons: the same as the desktop explorer's, from the same code,
// their texts computed beside the page from each view's own population.
export function loadLessons(): void {
    const model = state.model;
    if (!model)
        return;
    const book = model.lessons(isJapanese(), EXAMPLES['graphs/karate.txt']);
    state.lessons = book.lessons;
    state.headings = book.headings;
    const choice = $<HTMLSelectElement>('lesson-choice');
    const chosen = choice.value;
    choice.innerHTML = '';
    choice.add(new Option('…', ''));
    book.lessons.forEach((lesson, i) => choice.add(new Option(`${i + 1}. ${lesson.title}`, lesson.key)));
    choice.value = chosen;
    if (state.lesson)
        showLesson(state.lesson.index, state.lesson.step);
}

export function applyStep(step: LessonStep): void {
    const p = step.population;
    const set = (id: string, value: unknown) => { $<HTMLInputElement>(id).value = String(value); };
    set('start', step.starts.length ? step.starts[step.starts.length - 1] : 0);
    set('steps', '');
    if (p.kind === 'plan') {
        $<HTMLInputElement>('source-plan').checked = true;
        set('members', p.members);
        setDistribution('entry', String(p.entry));
        setDistribution('exit', String(p.exit));
        $<HTMLSelectElement>('crowd').value = String(p.crowd);
        set('seed', p.seed);
        words();
        const over = ({ members: 'members', 'entry-first': 'entry:0', 'entry-second': 'entry:1', 'exit-first': 'exit:0', 'exit-second': 'exit:1' } as Record<string, string>)[step.strip];
        if (Array.from($<HTMLSelectElement>('strip-over').options).some((option) => option.value === over))
            $<HTMLSelectElement>('strip-over').value = over;
    } else if (p.kind === 'members' || p.kind === 'example') {
        $<HTMLInputElement>('source-file').checked = true;
        state.fileText = p.kind === 'members' ? String(p.data) : EXAMPLES[String(p.file)];
        state.fileName = p.kind === 'members' ? step.label : String(p.file);
        $('file-name').textContent = state.fileName;
        $<HTMLSelectElement>('data-set').value = '0';
    } else {
        $<HTMLInputElement>('source-network').checked = true;
        if (p.file) {
            state.graphFile = { name: String(p.file).replace('graphs/', ''), text: EXAMPLES[String(p.file)] };
            $<HTMLSelectElement>('family').value = 'file';
        } else {
            $<HTMLSelectElement>('family').value = String(p.family);
            set('nodes', p.nodes);
            set('number', p.number);
            // The number is the lesson's, not the family's default.
            $<HTMLInputElement>('number').dataset.family = String(p.family);
            set('rewired', p.rewiring);
        }
        const entry = String(p.entry);
        $<HTMLSelectElement>('entry-need').value = entry.startsWith('count:') ? 'count' : 'share';
        if (entry.startsWith('count:'))
            set('friends', entry.slice('count:'.length));
        else
            setDistribution('entry', entry);
        setDistribution('exit', String(p.exit));
        $<HTMLSelectElement>('crowd').value = String(p.crowd);
        $<HTMLSelectElement>('seed-kind').value = String(p.seeds);
        set('seed-number', p.seed_number);
        state.clicked = new Set(p.clicked as number[]);
        set('start', p.start_share);
        const update = String(p.update);
        $<HTMLSelectElement>('update').value = update.startsWith('partial:') ? 'partial' : update;
        if (update.startsWith('partial:'))
            set('update-share', update.slice('partial:'.length));
        set('network-seed', p.seed);
    }
    state.networkRepeats = p.kind === 'network' && step.crowds > 0 ? step.crowds : 100;
    set('network-count', state.networkRepeats);
    // Set last: the boxes filled above count as changes of the user's.
    state.otherStarts = p.kind === 'network' ? [] : step.starts.slice(0, -1);
    update();
    if (step.crowds > 0 && p.kind === 'plan') {
        set('crowd-count', step.crowds);
        manyCrowds();
    }
}

export function showLesson(index: number, step: number): void {
    const lesson = state.lessons?.[index];
    if (!lesson || !state.background)
        return;
    state.lesson = { index, step };
    $('lesson').hidden = false;
    $('lesson-title').textContent = lesson.title;
    $('lesson-summary').textContent = lesson.summary;
    const results = $('lesson-results');
    results.innerHTML = '';
    for (const result of lesson.results) {
        const line = document.createElement('span');
        const heading = document.createElement('b');
        heading.textContent = t('Published result:') + ' ';
        const command = document.createElement('code');
        command.textContent = `tolvane-cli reproduce ${result.name}`;
        line.append(heading, result.citation + ' ', command, document.createElement('br'));
        results.append(line);
    }
    const buttons = $('lesson-steps');
    buttons.innerHTML = '';
    lesson.steps.forEach((view, i) => {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = view.label;
        button.setAttribute('aria-pressed', String(i === step));
        button.addEventListener('click', () => showLesson(index, i));
        buttons.append(button);
    });
    const view = lesson.steps[step];
    applyStep(view);
    state.lessonExact = true;
    const text = $('lesson-text');
    text.textContent = t('Loading the model …');
    const example = view.population.kind === 'example' ? EXAMPLES[String(view.population.file)] : undefined;
    state.background.lessonText({ key: lesson.key, step, japanese: isJapanese(), club_text: EXAMPLES['graphs/karate.txt'], example_text: example }, (answer) => {
        text.textContent = '';
        if (answer.error) {
            text.textContent = answer.error;
            return;
        }
        const headings = state.headings ?? ['', '', ''];
        [answer.see, answer.try, answer.ask].forEach((paragraph, i) => {
            const p = document.createElement('p');
            const b = document.createElement('b');
            b.textContent = headings[i] + ' ';
            p.append(b, document.createTextNode(paragraph ?? ''));
            text.append(p);
        });
    });
}

export function showLinkedLesson(lesson: { key: string; step: number } | undefined): void {
    if (!lesson)
        return;
    const index = state.lessons?.findIndex((each) => each.key === lesson.key) ?? -1;
    if (index < 0)
        return;
    $<HTMLSelectElement>('lesson-choice').value = lesson.key;
    showLesson(index, Math.max(0, Math.min(state.lessons![index].steps.length - 1, lesson.step)));
}
