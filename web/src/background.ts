// Work for the worker: each kind of request keeps only its latest, so a
// slider dragged fast asks for the value it stops at, not every one.

declare const WORKER_SOURCE: string;

export interface ScanRequest {
    members: string;
    entry0: string;
    exit0: string;
    vary: string;
    from: string;
    to: string;
    step: string;
    crowd: 'quantile' | 'random';
    repeats?: number;
    seed?: number;
    start?: number;
}

type Answer = { rows?: unknown[]; error?: string; see?: string; try?: string; ask?: string; [key: string]: unknown };

export class Background {
    private worker: Worker;
    private next = 1;
    private readonly latest = new Map<string, number>();
    private readonly waiting = new Map<number, { kind: string; fn: string; request: unknown; done: (answer: Answer) => void }>();

    constructor() {
        this.worker = this.start();
    }

    private start(): Worker {
        const worker = new Worker(URL.createObjectURL(new Blob([WORKER_SOURCE], { type: 'text/javascript' })));
        worker.onmessage = (event: MessageEvent<{ id: number; answer: Answer }>) => {
            const job = this.waiting.get(event.data.id);
            this.waiting.delete(event.data.id);
            if (job && this.latest.get(job.kind) === event.data.id)
                job.done(event.data.answer);
        };
        return worker;
    }

    // Whether work of this kind is under way.
    busy(kind: string): boolean {
        const id = this.latest.get(kind);
        return id !== undefined && this.waiting.has(id);
    }

    // Stops the work of `kind` at once: the worker is ended mid-call and a
    // new one started, and the other kinds' latest requests are asked
    // again of it.
    cancel(kind: string): void {
        if (!this.busy(kind))
            return;
        this.worker.terminate();
        this.latest.delete(kind);
        const again = [...this.waiting.entries()].filter(([id, job]) => job.kind !== kind && this.latest.get(job.kind) === id);
        this.waiting.clear();
        this.worker = this.start();
        for (const [, job] of again)
            this.ask(job.kind, job.fn, job.request, job.done);
    }

    // Asks for a scan; `done` is called only if no newer request of the
    // same kind came meanwhile.
    scan(kind: string, request: ScanRequest, done: (answer: Answer) => void): void {
        this.ask(kind, 'tolvane_scan', request, done);
    }

    // A lesson view's text, its numbers computed beside the page.
    lessonText(request: { key: string; step: number; japanese: boolean; club_text: string; example_text?: string }, done: (answer: Answer) => void): void {
        this.ask('lesson', 'tolvane_lesson_text', request, done);
    }

    // A network's strip: its networks at each value of the number it moves.
    networkStrip(request: unknown, done: (answer: Answer) => void): void {
        this.ask('network-strip', 'tolvane_network_strip', request, done);
    }

    // "Many networks": the network's networks at the strip's value now.
    manyNetworks(request: unknown, done: (answer: Answer) => void): void {
        this.ask('crowds', 'tolvane_many_networks', request, done);
    }

    private ask(kind: string, fn: string, request: unknown, done: (answer: Answer) => void): void {
        const id = this.next++;
        this.latest.set(kind, id);
        this.waiting.set(id, { kind, fn, request, done });
        this.worker.postMessage({ id, fn, request });
    }
}
